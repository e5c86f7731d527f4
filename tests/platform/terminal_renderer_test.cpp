#include "platform/terminal_renderer.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <vector>

#include "platform/cp437.h"

namespace {

// Just enough of a terminal to replay what the renderer sends: cursor addressing and
// relative moves, CR and LF, clearing, the SGR state (colours, bold, reverse), the VT100
// line-drawing switch, UTF-8 text, REP, ECH and EL. Autowrap is off; after the last column the
// cursor's column is taken as unknown, so a relative move from there shows as a fault. Where
// terminals differ the replay takes it as a fault too: REP anywhere but straight after a glyph
// or in the line-drawing set, an erase in reverse video, or in a colour without bce.
struct Sgr {
  int fg = 39, bg = 49;
  bool bold = false, reverse = false;
  bool operator==(const Sgr&) const = default;
};

struct ReplayTerminal {
  static constexpr int kLost = -1000;  // a column no relative move can come back from
  struct Shown {
    char32_t glyph = U' ';
    Sgr sgr;
    bool lineDrawing = false;
  };
  std::array<Shown, 80 * 25> cells{};
  int column = 1, row = 1;
  Sgr sgr;
  bool lineDrawing = false;
  bool cursorShown = true;
  bool backgroundErase = false;  // bce: erased cells take the current background
  int strayBytes = 0;  // anything the replay does not understand, or a write off the screen
  int scrolls = 0;
  bool justPrinted = false;  // the last thing fed was a glyph, so REP may repeat it
  char32_t printed = 0;

  void Put(char32_t c) {
    if (column >= 1 && column <= 80 && row >= 1 && row <= 25) {
      cells[(row - 1) * 80 + column - 1] = Shown{c, sgr, lineDrawing};
    } else {
      ++strayBytes;
    }
    column = column < 80 ? column + 1 : kLost;
    printed = c;
  }

  void Repeat(int n) {
    if (!justPrinted || lineDrawing) {
      ++strayBytes;
      return;
    }
    for (int i = 0; i < n; ++i) Put(printed);
  }

  // Blanks columns [from, to] of the cursor's row; the cursor stays.
  void Erase(int from, int to) {
    if (column == kLost || sgr.reverse || (!backgroundErase && sgr.bg != 49)) {
      ++strayBytes;
      return;
    }
    Sgr blank;
    blank.bg = sgr.bg;
    for (int c = from; c <= std::min(to, 80); ++c)
      cells[(row - 1) * 80 + c - 1] = Shown{U' ', blank};
  }

  void Select(const std::string& params) {
    std::vector<int> codes;
    size_t at = 0;
    do {
      size_t end = params.find(';', at);
      std::string p = params.substr(at, end == std::string::npos ? std::string::npos : end - at);
      codes.push_back(p.empty() ? 0 : std::stoi(p));
      at = end == std::string::npos ? end : end + 1;
    } while (at != std::string::npos);
    for (int code : codes) {
      if (code == 0)
        sgr = Sgr{};
      else if (code == 1)
        sgr.bold = true;
      else if (code == 22)
        sgr.bold = false;
      else if (code == 7)
        sgr.reverse = true;
      else if (code == 27)
        sgr.reverse = false;
      else if ((code >= 30 && code <= 37) || (code >= 90 && code <= 97) || code == 39)
        sgr.fg = code;
      else if ((code >= 40 && code <= 47) || (code >= 100 && code <= 107) || code == 49)
        sgr.bg = code;
      else
        ++strayBytes;
    }
  }

  static int Count(const std::string& params) { return params.empty() ? 1 : std::stoi(params); }

  void Csi(const std::string& params, char final) {
    if (final == 'H') {
      int r = 1, c = 1;
      if (!params.empty()) sscanf(params.c_str(), "%d;%d", &r, &c);
      row = r;
      column = c;
    } else if (final == 'C') {
      column = column == kLost ? kLost : std::min(80, column + Count(params));
    } else if (final == 'D') {
      column = column == kLost ? kLost : std::max(1, column - Count(params));
    } else if (final == 'l' && params == "20") {
      // new-line mode off: line feeds keep the column, as they do here
    } else if (final == 'r' && params.empty()) {
      row = column = 1;
    } else if (final == 'J' && params == "2") {
      cells.fill(Shown{U' ', sgr, false});  // in the colours of the moment, as most terminals do
    } else if (final == 'm') {
      Select(params);
    } else if (final == 'b') {
      Repeat(Count(params));
    } else if (final == 'X') {
      Erase(column, column + Count(params) - 1);
    } else if (final == 'K' && (params.empty() || params == "0")) {
      Erase(column, 80);
    } else if (params == "?25" && (final == 'h' || final == 'l')) {
      cursorShown = final == 'h';
    } else {
      ++strayBytes;
    }
  }

  void Feed(const std::string& bytes) {
    for (size_t i = 0; i < bytes.size();) {
      auto b = static_cast<unsigned char>(bytes[i]);
      if (b == 0x1b && i + 1 < bytes.size() && bytes[i + 1] == '[') {
        size_t j = i + 2;
        while (j < bytes.size() && !(bytes[j] >= 0x40 && bytes[j] <= 0x7e)) ++j;
        Csi(bytes.substr(i + 2, j - i - 2), bytes[j]);
        justPrinted = false;
        i = j + 1;
        continue;
      }
      justPrinted = false;
      if (b == 0x1b && i + 2 < bytes.size() && bytes[i + 1] == '(') {
        lineDrawing = bytes[i + 2] == '0';
        i += 3;
      } else if (b == '\r') {
        column = 1;
        ++i;
      } else if (b == '\n') {
        if (row < 25)
          ++row;
        else
          ++scrolls;
        ++i;
      } else if (b < 0x20) {
        ++strayBytes;
        ++i;
      } else {
        int length = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        char32_t c = length == 1 ? b : b & (0x7F >> length);
        for (int k = 1; k < length; ++k) c = (c << 6) | (bytes[i + k] & 0x3F);
        Put(c);
        justPrinted = true;
        i += length;
      }
    }
  }
};

const TerminalProfile kUtf8Colour{};

// What a terminal offers beyond cursor moves and SGR: REP, ECH, EL and bce.
struct Abilities {
  bool repeat = false, eraseCharacters = false, eraseLine = false, backgroundErase = false;
};
constexpr Abilities kXterm{true, true, true, true};

TerminalProfile Profile(TerminalProfile::Colours colours, TerminalProfile::Glyphs glyphs,
                        Abilities abilities = {}) {
  TerminalProfile p;
  p.colours = colours;
  p.glyphs = glyphs;
  SetLineDrawingPairs(p, "``aaffggjjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~");
  p.repeat = abilities.repeat;
  p.eraseCharacters = abilities.eraseCharacters;
  p.eraseLine = abilities.eraseLine;
  p.backgroundErase = abilities.backgroundErase;
  return p;
}

ReplayTerminal ReplayFor(const TerminalProfile& profile) {
  ReplayTerminal t;
  t.backgroundErase = profile.backgroundErase;
  return t;
}

// A blank shows its background, or in reverse video its foreground; nothing else of it shows.
bool LooksAlike(const ReplayTerminal::Shown& shown, const Sgr& want) {
  if (shown.glyph != U' ') return shown.sgr == want;
  return shown.sgr.reverse == want.reverse &&
         (want.reverse ? shown.sgr.fg == want.fg : shown.sgr.bg == want.bg);
}

// How a cell of the given attribute must look: as its full reset-and-set sequence draws it
// from a fresh terminal (the sequences themselves are held to a table below).
Sgr Expected(const TerminalProfile& profile, uint8_t attr) {
  ReplayTerminal fresh;
  fresh.Feed(AttributeSgr(profile, attr));
  return fresh.sgr;
}

ReplayTerminal::Shown ExpectedGlyph(const TerminalProfile& profile, uint8_t ch) {
  ReplayTerminal::Shown g;
  switch (profile.glyphs) {
    case TerminalProfile::Glyphs::kUtf8:
      g.glyph = Cp437ToUnicode(ch);
      break;
    case TerminalProfile::Glyphs::kLineDrawing: {
      char acs = Cp437ToAcs(ch);
      char drawn = acs != 0 ? profile.lineDrawing[static_cast<unsigned char>(acs)] : 0;
      g.lineDrawing = drawn != 0;
      g.glyph = static_cast<unsigned char>(drawn != 0 ? drawn : Cp437ToAscii(ch));
      break;
    }
    case TerminalProfile::Glyphs::kAscii:
      g.glyph = static_cast<unsigned char>(Cp437ToAscii(ch));
      break;
  }
  return g;
}

// The replay shows exactly `screen`: each cell's glyph and rendition.
void ExpectShows(const ReplayTerminal& t, const CellScreen& screen,
                 const TerminalProfile& profile) {
  ASSERT_EQ(t.strayBytes, 0);
  ASSERT_EQ(t.scrolls, 0);
  ASSERT_FALSE(t.lineDrawing);
  std::array<Sgr, 256> looks;
  for (int attr = 0; attr < 256; ++attr) looks[attr] = Expected(profile, uint8_t(attr));
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      const Cell& cell = screen.At(column, row);
      const ReplayTerminal::Shown& shown = t.cells[(row - 1) * 80 + column - 1];
      ReplayTerminal::Shown glyph = ExpectedGlyph(profile, cell.ch);
      ASSERT_EQ(shown.glyph, glyph.glyph) << "column " << column << " row " << row;
      ASSERT_EQ(shown.lineDrawing, glyph.lineDrawing) << "column " << column << " row " << row;
      ASSERT_TRUE(LooksAlike(shown, looks[cell.attr]))
          << "column " << column << " row " << row << " attribute " << int(cell.attr);
    }
  }
  EXPECT_EQ(t.cursorShown, screen.cursorVisible);
  if (screen.cursorVisible) {
    EXPECT_EQ(t.column, screen.cursorColumn);
    EXPECT_EQ(t.row, screen.cursorRow);
  }
}

CellScreen RandomScreen(std::mt19937& random) {
  std::uniform_int_distribution<int> byte(0, 255);
  CellScreen screen;
  for (Cell& c : screen.cells)
    c = Cell{static_cast<uint8_t>(byte(random)), static_cast<uint8_t>(byte(random) & 0x1F)};
  return screen;
}

struct NamedProfile {
  const char* name;
  TerminalProfile profile;
};

const NamedProfile kProfiles[] = {
    {"UTF-8, 16 colours",
     Profile(TerminalProfile::Colours::kSixteen, TerminalProfile::Glyphs::kUtf8)},
    {"UTF-8, 8 colours", Profile(TerminalProfile::Colours::kEight, TerminalProfile::Glyphs::kUtf8)},
    {"UTF-8, no colour", Profile(TerminalProfile::Colours::kNone, TerminalProfile::Glyphs::kUtf8)},
    {"line drawing, 8 colours",
     Profile(TerminalProfile::Colours::kEight, TerminalProfile::Glyphs::kLineDrawing)},
    {"ASCII, no colour", Profile(TerminalProfile::Colours::kNone, TerminalProfile::Glyphs::kAscii)},
    {"UTF-8, 16 colours, REP ECH EL bce",
     Profile(TerminalProfile::Colours::kSixteen, TerminalProfile::Glyphs::kUtf8, kXterm)},
    {"UTF-8, no colour, REP ECH EL without bce",
     Profile(TerminalProfile::Colours::kNone, TerminalProfile::Glyphs::kUtf8,
             {true, true, true, false})},
    {"UTF-8, 8 colours, ECH EL without bce",
     Profile(TerminalProfile::Colours::kEight, TerminalProfile::Glyphs::kUtf8,
             {false, true, true, false})},
    {"line drawing, 16 colours, REP ECH bce",
     Profile(TerminalProfile::Colours::kSixteen, TerminalProfile::Glyphs::kLineDrawing,
             {true, true, false, true})},
    {"ASCII, 8 colours, REP EL bce",
     Profile(TerminalProfile::Colours::kEight, TerminalProfile::Glyphs::kAscii,
             {true, false, true, true})},
};

TEST(TerminalRenderer, EveryFrameLeavesTheTerminalShowingTheScreen) {
  for (const NamedProfile& p : kProfiles) {
    SCOPED_TRACE(p.name);
    std::mt19937 random(99);
    std::uniform_int_distribution<int> byte(0, 255), nibble(0, 15);
    std::uniform_int_distribution<int> column(1, 80), row(1, 25), count(0, 40);
    RenderState state;
    ReplayTerminal terminal = ReplayFor(p.profile);
    CellScreen screen = RandomScreen(random);
    for (int frame = 0; frame < 300; ++frame) {
      std::string out;
      RenderScreen(state, p.profile, screen, out);
      terminal.Feed(out);
      ExpectShows(terminal, screen, p.profile);
      if (HasFatalFailure()) return;
      // Runs of new cells, scattered cells, highlights (a run whose foreground or background
      // alone changes), a moving cursor, now and then a full redraw.
      int changes = count(random);
      int r = row(random), c = column(random);
      for (int i = 0; i < changes; ++i) {
        switch (frame % 3) {
          case 0:
            screen.At(std::min(80, c + i), r) =
                Cell{static_cast<uint8_t>(byte(random)), static_cast<uint8_t>(byte(random))};
            break;
          case 1:
            screen.At(column(random), row(random)) =
                Cell{static_cast<uint8_t>(byte(random)), static_cast<uint8_t>(byte(random))};
            break;
          case 2: {
            uint8_t& attr = screen.At(std::min(80, c + i), r).attr;
            auto n = static_cast<uint8_t>(nibble(random));
            attr = frame % 2 ? static_cast<uint8_t>((attr & 0xF0) | n)
                             : static_cast<uint8_t>((attr & 0x0F) | n << 4);
            break;
          }
        }
      }
      // Now and then a run of one cell, as frame lines and dialog interiors are, at times to
      // the end of the row; blanks in it of a neighbouring colour or only another foreground.
      if (frame % 5 == 4) {
        const uint8_t glyphs[] = {' ', 0, 205, 177, 'x'};
        Cell fill{glyphs[byte(random) % 5], static_cast<uint8_t>(byte(random))};
        int end = frame % 2 ? 80 : std::min(80, c + changes);
        for (int i = c; i <= end; ++i) {
          screen.At(i, r) = fill;
          if (i % 7 == 0) screen.At(i, r).attr = static_cast<uint8_t>(fill.attr ^ 0x01);
        }
      }
      screen.cursorVisible = frame % 4 != 0;
      screen.cursorColumn = column(random);
      screen.cursorRow = row(random);
      if (frame % 50 == 49) ForgetRenderedScreen(state);
    }
  }
}

TEST(TerminalRenderer, SendsNothingWhenNothingChanged) {
  RenderState state;
  CellScreen screen;
  std::string out;
  RenderScreen(state, kUtf8Colour, screen, out);
  out.clear();
  RenderScreen(state, kUtf8Colour, screen, out);
  EXPECT_EQ(out, "");
}

TEST(TerminalRenderer, OneChangedCellCostsOneMoveOneColourChangeAndOneGlyph) {
  RenderState state;
  CellScreen screen;
  std::string out;
  RenderScreen(state, kUtf8Colour, screen, out);
  screen.At(40, 12) = Cell{'x', 0x1E};
  out.clear();
  RenderScreen(state, kUtf8Colour, screen, out);
  EXPECT_EQ(out, "\x1b[12;40H\x1b[93;44mx");
}

TEST(TerminalRenderer, ShortGapsAreResentUnlessTheirColoursCostMoreThanAMove) {
  RenderState state;
  CellScreen screen;
  for (Cell& cell : screen.cells) cell.ch = '.';
  std::string out;
  RenderScreen(state, kUtf8Colour, screen, out);
  screen.At(10, 3).ch = 'a';
  screen.At(13, 3).ch = 'b';  // two unchanged cells between: resent
  screen.At(30, 3).ch = 'c';  // far: the cursor moves
  out.clear();
  RenderScreen(state, kUtf8Colour, screen, out);
  EXPECT_EQ(out, "\x1b[3;10Ha..b\x1b[16Cc");  // the colour is already current

  screen.At(11, 5).attr = screen.At(12, 5).attr = 0x1F;
  out.clear();
  RenderScreen(state, kUtf8Colour, screen, out);
  screen.At(10, 5).ch = 'd';
  screen.At(13, 5).ch = 'e';  // the two between would need two colour changes: moved over
  out.clear();
  RenderScreen(state, kUtf8Colour, screen, out);
  EXPECT_EQ(out, "\x1b[3D\x1b[37;40md\x1b[2Ce");
}

// A highlight moving down one row of a list: each row is sent once, with only the colour
// parameters that differ and a line feed between.
TEST(TerminalRenderer, AHighlightMoveSendsTheTwoRowsWithOnlyTheColoursThatDiffer) {
  struct Case {
    TerminalProfile::Colours colours;
    std::string toNormal, toHighlight;
  };
  using C = TerminalProfile::Colours;
  const Case cases[] = {
      {C::kSixteen, "", "\x1b[97;44m"},  // normal is the colour of the last cell drawn
      {C::kEight, "", "\x1b[1;37;44m"},  // bright white: bold
      {C::kNone, "", "\x1b[0;1m"},       // 0x71 is reverse video, 0x1F bold: a reset is shorter
  };
  for (const Case& c : cases) {
    TerminalProfile profile;
    profile.colours = c.colours;
    CellScreen screen;
    for (Cell& cell : screen.cells) cell = Cell{'x', 0x71};
    for (int col = 18; col <= 47; ++col) screen.At(col, 12).attr = 0x1F;
    RenderState state;
    std::string out;
    RenderScreen(state, profile, screen, out);
    for (int col = 18; col <= 47; ++col) {
      screen.At(col, 12).attr = 0x71;
      screen.At(col, 13).attr = 0x1F;
    }
    out.clear();
    RenderScreen(state, profile, screen, out);
    std::string text(30, 'x');
    EXPECT_EQ(out, "\x1b[12;18H" + c.toNormal + text + "\n\x1b[30D" + c.toHighlight + text)
        << "profile " << int(c.colours);
  }
}

// Row 5 of a shaded desktop (grey on blue) changes from column 10 to `to`: a line, or blanks
// in another colour. Where terminfo offers them a run of an ASCII glyph goes as the glyph and
// REP, blanks as ECH or EL (in a colour only with bce, never in reverse video); elsewhere
// glyph by glyph.
TEST(TerminalRenderer, RunsGoAsOneGlyphAndARepeatOrAsAnEraseWhereTheTerminalHasThem) {
  using C = TerminalProfile::Colours;
  const Abilities none{}, noBce{true, true, true, false}, repeatOnly{true, false, false, false};
  struct Case {
    const char* what;
    C colours;
    Abilities abilities;
    Cell cell;
    int to;
    std::string bytes;
  };
  const Case cases[] = {
      {"dashes", C::kSixteen, kXterm, {'-', 0x7F}, 40, "\x1b[97;47m-\x1b[30b"},
      {"dashes, no REP", C::kSixteen, none, {'-', 0x7F}, 12, "\x1b[97;47m---"},
      // After a UTF-8 glyph terminals differ in what REP repeats: glyph by glyph.
      {"frame line", C::kSixteen, kXterm, {205, 0x7F}, 12, "\x1b[97;47m\u2550\u2550\u2550"},
      // The blanks keep the pen's grey foreground: only the background changes.
      {"blanks", C::kSixteen, kXterm, {' ', 0x70}, 40, "\x1b[47m\x1b[31X"},
      {"blanks to the row's end", C::kSixteen, kXterm, {' ', 0x70}, 80, "\x1b[47m\x1b[K"},
      {"coloured blanks without bce", C::kSixteen, noBce, {' ', 0x70}, 40, "\x1b[47m \x1b[30b"},
      {"coloured blanks, no REP", C::kSixteen, none, {' ', 0x70}, 14, "\x1b[47m     "},
      {"plain blanks without bce", C::kNone, noBce, {' ', 0x07}, 80, "\x1b[K"},
      {"reverse blanks", C::kNone, kXterm, {' ', 0x70}, 80, "\x1b[7m \x1b[70b"},
      {"ASCII frame line", C::kSixteen, repeatOnly, {205, 0x7F}, 40, "\x1b[97;47m=\x1b[30b"},
      {"short run: glyphs", C::kSixteen, repeatOnly, {'x', 0x17}, 13, "xxxx"},
  };
  for (const Case& c : cases) {
    TerminalProfile profile = Profile(c.colours, TerminalProfile::Glyphs::kUtf8, c.abilities);
    if (std::string(c.what).starts_with("ASCII")) profile.glyphs = TerminalProfile::Glyphs::kAscii;
    CellScreen screen;
    for (Cell& cell : screen.cells) cell = Cell{177, 0x17};
    RenderState state;
    std::string out;
    RenderScreen(state, profile, screen, out);
    for (int col = 10; col <= c.to; ++col) screen.At(col, 5) = c.cell;
    out.clear();
    RenderScreen(state, profile, screen, out);
    EXPECT_EQ(out, "\x1b[5;10H" + c.bytes) << c.what;
  }
}

// A box over ten rows with a shadow column beside it: row by row that is two colour changes on
// every row; colour by colour it is one for the box and one for the shadow, the shadow cells
// reached by a line feed and a step back each.
TEST(TerminalRenderer, ManyRowsOfTwoColoursGoColourByColour) {
  CellScreen screen;
  for (Cell& cell : screen.cells) cell = Cell{177, 0x17};
  RenderState state;
  std::string out;
  RenderScreen(state, kUtf8Colour, screen, out);
  for (int row = 5; row <= 14; ++row) {
    for (int col = 10; col <= 29; ++col) screen.At(col, row) = Cell{'x', 0x70};
    screen.At(30, row).attr = 0x08;
  }
  out.clear();
  RenderScreen(state, kUtf8Colour, screen, out);
  size_t colourChanges = 0;
  for (size_t at = out.find("\x1b["); at != std::string::npos; at = out.find("\x1b[", at + 1)) {
    size_t end = out.find_first_of("HmCDJK", at + 2);
    colourChanges += out[end] == 'm' ? 1 : 0;
  }
  EXPECT_EQ(colourChanges, 2u) << out;
  // The shadow column: each cell a line feed and a step back from the one above.
  EXPECT_NE(out.find("\x1b[90;40m\u2592\n\x1b[D\u2592\n\x1b[D\u2592"), std::string::npos) << out;
  ReplayTerminal replay;
  RenderState fresh;
  std::string all;
  ForgetRenderedScreen(fresh);
  RenderScreen(fresh, kUtf8Colour, screen, all);
  replay.Feed(all);
  ExpectShows(replay, screen, kUtf8Colour);
}

TEST(TerminalPen, ChangesOnlyTheParametersThatDifferOrResetsWhenShorter) {
  struct Case {
    bool known;
    Rendition from, want;
    std::string sgr;
  };
  const Rendition plain{}, reverse{39, 49, false, true}, bold{39, 49, true, false};
  const Case cases[] = {
      {false, {}, {37, 44}, "\x1b[0;37;44m"},
      {false, {}, plain, "\x1b[0m"},
      {true, {37, 44}, {37, 44}, ""},
      {true, {37, 44}, {93, 44}, "\x1b[93m"},  // foreground alone
      {true, {30, 47}, {30, 44}, "\x1b[44m"},  // background alone
      {true, {37, 44}, {93, 41}, "\x1b[93;41m"},
      {true, {33, 44, true}, {37, 44}, "\x1b[22;37m"},    // bold off
      {true, {33, 41, true}, {37, 44}, "\x1b[0;37;44m"},  // shorter than 22;37;44
      {true, {37, 44}, {33, 44, true}, "\x1b[1;33m"},
      {true, plain, reverse, "\x1b[7m"},
      {true, reverse, plain, "\x1b[0m"},  // shorter than 27
      {true, bold, reverse, "\x1b[0;7m"},
      {true, reverse, bold, "\x1b[0;1m"},
      {true, {39, 49, true, true}, bold, "\x1b[27m"},
  };
  for (const Case& c : cases) {
    TerminalPen pen;
    pen.renditionKnown = c.known;
    pen.rendition = c.from;
    std::string out;
    ChangeRendition(pen, c.want, out);
    EXPECT_EQ(out, c.sgr) << "to fg " << c.want.fg << " bg " << c.want.bg;
    EXPECT_TRUE(pen.renditionKnown && pen.rendition == c.want);
  }
}

TEST(TerminalPen, MovesTheCursorTheCheapestWayAndNeverFeedsALineFromUnknownRows) {
  struct Case {
    int fromColumn, fromRow, column, row;  // 0: unknown
    std::string move;
  };
  const Case cases[] = {
      {10, 5, 10, 5, ""},
      {10, 5, 1, 5, "\r"},
      {0, 5, 1, 6, "\r\n"},  // after the last column: the column is unknown, CR finds it
      {30, 5, 1, 7, "\r\n\n"},
      {1, 24, 1, 25, "\n"},
      {10, 5, 11, 5, "\x1b[C"},
      {10, 5, 14, 5, "\x1b[4C"},
      {10, 5, 8, 5, "\x1b[2D"},
      {20, 5, 2, 6, "\r\n\x1b[C"},
      {30, 5, 30, 6, "\n"},  // a line feed keeps the column
      {31, 5, 30, 8, "\n\n\n\x1b[D"},
      {0, 5, 30, 6, "\x1b[6;30H"},  // the column unknown: no line feed alone
      {0, 5, 40, 5, "\r\x1b[39C"},
      {10, 5, 10, 3, "\x1b[3;10H"},  // up: absolute
      {10, 5, 40, 20, "\x1b[20;40H"},
      {0, 0, 1, 1, "\x1b[1H"},
      {0, 0, 5, 2, "\x1b[2;5H"},
  };
  for (const Case& c : cases) {
    TerminalPen pen;
    pen.column = c.fromColumn;
    pen.row = c.fromRow;
    std::string out;
    MoveCursor(pen, c.column, c.row, out);
    EXPECT_EQ(out, c.move) << c.fromColumn << "," << c.fromRow << " to " << c.column << ","
                           << c.row;
    EXPECT_EQ(pen.column, c.column);
    EXPECT_EQ(pen.row, c.row);
  }
}

TEST(TerminalRenderer, FullRedrawClearsFirstAndSendsEveryCell) {
  RenderState state;
  CellScreen screen;
  for (Cell& c : screen.cells) c = Cell{177, 23};
  std::string out;
  RenderScreen(state, kUtf8Colour, screen, out);
  EXPECT_EQ(out.rfind("\x1b[0m\x1b[r\x1b[20l\x1b[H\x1b[2J", 0), 0u);
  size_t shades = 0;
  for (size_t i = out.find("\u2592"); i != std::string::npos; i = out.find("\u2592", i + 1))
    ++shades;
  EXPECT_EQ(shades, 2000u);
}

struct SgrCase {
  TerminalProfile::Colours colours;
  uint8_t attr;
  std::string sgr;
};

TEST(TerminalRenderer, PcAttributesBecomeTerminalColours) {
  using C = TerminalProfile::Colours;
  const SgrCase cases[] = {
      {C::kSixteen, 0x17, "\x1b[0;37;44m"},   // grey on blue desktop
      {C::kSixteen, 0x1E, "\x1b[0;93;44m"},   // yellow on blue status line
      {C::kSixteen, 0x70, "\x1b[0;30;47m"},   // black on grey
      {C::kSixteen, 0x4F, "\x1b[0;97;41m"},   // white on red error box
      {C::kSixteen, 0x06, "\x1b[0;33;40m"},   // brown
      {C::kSixteen, 0x0A, "\x1b[0;92;40m"},   // bright green entry area
      {C::kSixteen, 0xE1, "\x1b[0;34;103m"},  // bit 7: bright background
      {C::kEight, 0x1E, "\x1b[0;1;33;44m"},   // bright text through bold
      {C::kEight, 0x17, "\x1b[0;37;44m"},
      {C::kEight, 0xE1, "\x1b[0;34;43m"},  // no bright backgrounds: the plain one
      {C::kNone, 0x17, "\x1b[0m"},         // light on dark: normal
      {C::kNone, 0x1E, "\x1b[0;1m"},       // bright text: bold
      {C::kNone, 0x70, "\x1b[0;7m"},       // dark on light: reverse
      {C::kNone, 0x71, "\x1b[0;7m"},
      {C::kNone, 0x4F, "\x1b[0;1m"},
      {C::kNone, 0x07, "\x1b[0m"},
      {C::kNone, 0xE1, "\x1b[0;7m"},
  };
  for (const SgrCase& c : cases) {
    TerminalProfile profile;
    profile.colours = c.colours;
    EXPECT_EQ(AttributeSgr(profile, c.attr), c.sgr)
        << "attribute " << int(c.attr) << " profile " << int(c.colours);
  }
}

TEST(TerminalRenderer, OutsideUtf8FramesUseLineDrawingOrAscii) {
  CellScreen screen;
  const uint8_t text[] = {201, 205, 187, 'A', 130, 177, 16, 0};
  for (int i = 0; text[i] != 0; ++i) screen.At(1 + i, 1).ch = text[i];

  TerminalProfile acs;
  acs.glyphs = TerminalProfile::Glyphs::kLineDrawing;
  SetLineDrawingPairs(acs, "``aaffggjjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~+>,<-^.v");
  RenderState state;
  std::string out;
  RenderScreen(state, acs, screen, out);
  EXPECT_NE(out.find("\x1b(0lqk\x1b(BAe\x1b(0a>\x1b(B"), std::string::npos) << out;

  TerminalProfile ascii;
  ascii.glyphs = TerminalProfile::Glyphs::kAscii;
  RenderState plain;
  out.clear();
  RenderScreen(plain, ascii, screen, out);
  EXPECT_NE(out.find("+=+Ae:>"), std::string::npos) << out;
  for (unsigned char c : out) EXPECT_LT(c, 0x80);
}

TEST(Cp437, FramesShadesAndArrowsAreTheirUnicodeGlyphs) {
  for (int code = 179; code <= 218; ++code) {
    char32_t u = Cp437ToUnicode(static_cast<uint8_t>(code));
    EXPECT_TRUE(u >= 0x2500 && u <= 0x257F) << code;
  }
  for (int code : {176, 177, 178, 219, 220, 221, 222, 223}) {
    char32_t u = Cp437ToUnicode(static_cast<uint8_t>(code));
    EXPECT_TRUE(u >= 0x2580 && u <= 0x259F) << code;
  }
  const std::map<int, char32_t> named = {
      {16, U'\u25BA'},  {17, U'\u25C4'},  {24, U'\u2191'},  {25, U'\u2193'},  {26, U'\u2192'},
      {27, U'\u2190'},  {254, U'\u25A0'}, {201, U'\u2554'}, {205, U'\u2550'}, {196, U'\u2500'},
      {179, U'\u2502'}, {130, U'\u00E9'}, {225, U'\u00DF'}, {127, U'\u2302'}, {0, U' '}};
  for (const auto& [code, u] : named)
    EXPECT_EQ(Cp437ToUnicode(static_cast<uint8_t>(code)), u) << code;
}

TEST(Cp437, EveryCodeRoundTripsAndHasAPrintableStandIn) {
  for (int code = 1; code < 256; ++code) {
    auto c = static_cast<uint8_t>(code);
    EXPECT_EQ(UnicodeToCp437(Cp437ToUnicode(c)), code) << code;
    EXPECT_GE(Cp437ToAscii(c), 0x20) << code;
    EXPECT_LT(Cp437ToAscii(c), 0x7F) << code;
  }
  EXPECT_EQ(Cp437ToAscii(205), '=');
  EXPECT_EQ(Cp437ToAscii(186), '|');
  EXPECT_EQ(Cp437ToAscii(177), ':');
}

}  // namespace
