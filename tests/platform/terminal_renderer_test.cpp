#include "platform/terminal_renderer.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

#include "platform/cp437.h"

namespace {

// Just enough of a terminal to replay what the renderer sends: cursor addressing, clearing,
// SGR (kept as the sequence text), the VT100 line-drawing switch and UTF-8 text.
struct ReplayTerminal {
  struct Shown {
    char32_t glyph = U' ';
    std::string sgr = "\x1b[0m";
    bool lineDrawing = false;
  };
  std::array<Shown, 80 * 25> cells{};
  int column = 1, row = 1;
  std::string sgr = "\x1b[0m";
  bool lineDrawing = false;
  bool cursorShown = true;
  int strayBytes = 0;  // anything the replay does not understand

  void Put(char32_t c) {
    if (column >= 1 && column <= 80 && row >= 1 && row <= 25) {
      cells[(row - 1) * 80 + column - 1] = Shown{c, sgr, lineDrawing};
    } else {
      ++strayBytes;
    }
    if (column < 80) ++column;  // autowrap off
  }

  void Csi(const std::string& params, char final) {
    if (final == 'H') {
      int r = 1, c = 1;
      if (!params.empty()) sscanf(params.c_str(), "%d;%d", &r, &c);
      row = r;
      column = c;
    } else if (final == 'J' && params == "2") {
      cells.fill(Shown{});
    } else if (final == 'm') {
      sgr = "\x1b[" + params + "m";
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
        i = j + 1;
      } else if (b == 0x1b && i + 2 < bytes.size() && bytes[i + 1] == '(') {
        lineDrawing = bytes[i + 2] == '0';
        i += 3;
      } else if (b < 0x20) {
        ++strayBytes;
        ++i;
      } else {
        int length = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        char32_t c = length == 1 ? b : b & (0x7F >> length);
        for (int k = 1; k < length; ++k) c = (c << 6) | (bytes[i + k] & 0x3F);
        Put(c);
        i += length;
      }
    }
  }
};

const TerminalProfile kUtf8Colour{};

// The replay shows exactly `screen`: each cell's glyph and attribute.
void ExpectShows(const ReplayTerminal& t, const CellScreen& screen,
                 const TerminalProfile& profile) {
  ASSERT_EQ(t.strayBytes, 0);
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      const Cell& cell = screen.At(column, row);
      const ReplayTerminal::Shown& shown = t.cells[(row - 1) * 80 + column - 1];
      ASSERT_EQ(shown.glyph, Cp437ToUnicode(cell.ch)) << "column " << column << " row " << row;
      ASSERT_EQ(shown.sgr, AttributeSgr(profile, cell.attr))
          << "column " << column << " row " << row;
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

TEST(TerminalRenderer, EveryFrameLeavesTheTerminalShowingTheScreen) {
  std::mt19937 random(99);
  std::uniform_int_distribution<int> byte(0, 255);
  std::uniform_int_distribution<int> column(1, 80), row(1, 25), count(0, 40);
  RenderState state;
  ReplayTerminal terminal;
  CellScreen screen = RandomScreen(random);
  for (int frame = 0; frame < 300; ++frame) {
    std::string out;
    RenderScreen(state, kUtf8Colour, screen, out);
    terminal.Feed(out);
    ExpectShows(terminal, screen, kUtf8Colour);
    if (HasFatalFailure()) return;
    // Small changes, runs of changes, a moving cursor, now and then a full redraw.
    int changes = count(random);
    int r = row(random), c = column(random);
    for (int i = 0; i < changes; ++i) {
      int cc = frame % 3 == 0 ? std::min(80, c + i) : column(random);
      screen.At(cc, frame % 3 == 0 ? r : row(random)) =
          Cell{static_cast<uint8_t>(byte(random)), static_cast<uint8_t>(byte(random))};
    }
    screen.cursorVisible = frame % 4 != 0;
    screen.cursorColumn = column(random);
    screen.cursorRow = row(random);
    if (frame % 50 == 49) ForgetRenderedScreen(state);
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

TEST(TerminalRenderer, OneChangedCellCostsOneMoveOneColourAndOneGlyph) {
  RenderState state;
  CellScreen screen;
  std::string out;
  RenderScreen(state, kUtf8Colour, screen, out);
  screen.At(40, 12) = Cell{'x', 0x1E};
  out.clear();
  RenderScreen(state, kUtf8Colour, screen, out);
  EXPECT_EQ(out, "\x1b[12;40H\x1b[0;93;44mx");
}

TEST(TerminalRenderer, ShortGapsAreResentLongGapsJumpedOver) {
  RenderState state;
  CellScreen screen;
  std::string out;
  RenderScreen(state, kUtf8Colour, screen, out);
  screen.At(10, 3).ch = 'a';
  screen.At(13, 3).ch = 'b';  // two unchanged cells between: resent
  screen.At(30, 3).ch = 'c';  // far: the cursor moves
  out.clear();
  RenderScreen(state, kUtf8Colour, screen, out);
  EXPECT_EQ(out, "\x1b[3;10Ha  b\x1b[3;30Hc");  // the colour is already current
}

TEST(TerminalRenderer, FullRedrawClearsFirstAndSendsEveryCell) {
  RenderState state;
  CellScreen screen;
  for (Cell& c : screen.cells) c = Cell{177, 23};
  std::string out;
  RenderScreen(state, kUtf8Colour, screen, out);
  EXPECT_EQ(out.rfind("\x1b[0m\x1b[H\x1b[2J", 0), 0u);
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
