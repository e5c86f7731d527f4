// The renderer: per row it sends the cells that changed, with the shortest colour changes and
// cursor moves, resending a few unchanged cells where that is shorter than moving over them.
#include "platform/terminal_renderer.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "platform/cp437.h"

namespace {

constexpr int kColumns = CellScreen::kColumns;
constexpr int kRows = CellScreen::kRows;
// No cursor move is longer than this ("\x1b[25;80H"); resending a run of unchanged cells costs
// at least a byte each, so longer runs are always moved over.
constexpr int kLongestMove = 8;

// PC colour order (blue = 1, red = 4) to ANSI order (red = 1, blue = 4).
constexpr std::array<int, 8> kAnsiOfPc = {0, 4, 2, 6, 1, 5, 3, 7};

// How light each of the sixteen PC colours looks, to choose normal or reverse video when
// the terminal has no colour: light text on a dark ground is normal.
constexpr std::array<int, 16> kLightness = {0, 1, 3, 4, 2, 3, 4, 7, 5, 6, 8, 9, 7, 8, 10, 11};

void SetLineDrawing(TerminalPen& pen, const TerminalProfile& profile, bool on, std::string& out) {
  if (pen.inLineDrawing == on) return;
  out += on ? profile.enterLineDrawing : profile.exitLineDrawing;
  pen.inLineDrawing = on;
}

void AppendGlyph(TerminalPen& pen, const TerminalProfile& profile, uint8_t ch, std::string& out) {
  switch (profile.glyphs) {
    case TerminalProfile::Glyphs::kUtf8:
      AppendUtf8(out, Cp437ToUnicode(ch));
      return;
    case TerminalProfile::Glyphs::kLineDrawing: {
      char acs = Cp437ToAcs(ch);
      char drawn = acs != 0 ? profile.lineDrawing[static_cast<unsigned char>(acs)] : 0;
      SetLineDrawing(pen, profile, drawn != 0, out);
      out += drawn != 0 ? drawn : Cp437ToAscii(ch);
      return;
    }
    case TerminalProfile::Glyphs::kAscii:
      out += Cp437ToAscii(ch);
      return;
  }
}

// Whether a row holds exactly what was sent: the common case, checked at once.
bool SameRow(const Cell* now, const Cell* sent) {
  static_assert(sizeof(Cell) == 2, "cells compare as bytes");
  return std::memcmp(now, sent, kColumns * sizeof(Cell)) == 0;
}

bool IsBlank(uint8_t ch) {
  return ch == ' ' || ch == 0;
}

// A blank shows only its background, or in reverse video its foreground; its bold and the
// foreground of a plain blank show nothing.
bool SameBlankLook(const Rendition& a, const Rendition& b) {
  return a.reverse == b.reverse && (a.reverse ? a.fg == b.fg : a.bg == b.bg);
}

// Whether two cells look the same on the terminal: glyph and rendition as drawn.
bool LookAlike(const TerminalProfile& profile, const Cell& a, const Cell& b) {
  if (a == b) return true;
  if (IsBlank(a.ch) && IsBlank(b.ch)) {
    return a.attr == b.attr ||
           SameBlankLook(RenditionOf(profile, a.attr), RenditionOf(profile, b.attr));
  }
  return a.ch == b.ch &&
         (a.attr == b.attr || RenditionOf(profile, a.attr) == RenditionOf(profile, b.attr));
}

size_t RenditionCost(const TerminalPen& pen, const Rendition& want) {
  TerminalPen trial = pen;
  std::string sgr;
  ChangeRendition(trial, want, sgr);
  return sgr.size();
}

// The pen's rendition with the blank's background: what a blank costs least in when the
// foreground is the only difference.
Rendition BlankKeepingPen(const TerminalPen& pen, const Rendition& own) {
  Rendition kept = pen.rendition;
  kept.bg = own.bg;
  kept.reverse = false;
  return kept;
}

// The rendition to draw `cell` in: its own, or for a blank whichever that looks the same is
// cheapest from the pen.
Rendition DrawingRendition(const TerminalPen& pen, const TerminalProfile& profile,
                           const Cell& cell) {
  Rendition own = RenditionOf(profile, cell.attr);
  if (!IsBlank(cell.ch) || !pen.renditionKnown) return own;
  if (SameBlankLook(pen.rendition, own)) return pen.rendition;
  if (own.reverse) return own;
  Rendition kept = BlankKeepingPen(pen, own);
  return RenditionCost(pen, kept) < RenditionCost(pen, own) ? kept : own;
}

// Autowrap is off while the program runs, but after the last column terminals differ in
// where the cursor stands; the next cell is placed afresh.
void Advance(TerminalPen& pen, int lastColumn) {
  pen.column = lastColumn < kColumns ? lastColumn + 1 : 0;
}

void SendCell(TerminalPen& pen, const TerminalProfile& profile, const Cell& cell, int column,
              int row, std::string& out) {
  MoveCursor(pen, column, row, out);
  ChangeRendition(pen, DrawingRendition(pen, profile, cell), out);
  AppendGlyph(pen, profile, cell.ch, out);
  Advance(pen, column);
}

// Whether resending the unchanged cells [from, to) and then the changed cell `to` costs fewer
// bytes than moving straight to `to`.
bool ResendIsShorter(const TerminalPen& pen, const TerminalProfile& profile, const Cell* now,
                     int from, int to, int row) {
  if (to - from >= kLongestMove) return false;
  TerminalPen moved = pen;
  std::string moving;
  SendCell(moved, profile, now[to], to + 1, row, moving);
  TerminalPen resent = pen;
  std::string resending;
  for (int c = from; c <= to; ++c) SendCell(resent, profile, now[c], c + 1, row, resending);
  return resending.size() < moving.size();
}

// REP only for a glyph sent as one ASCII byte: after a UTF-8 character or in the line-drawing
// set terminals differ in what it repeats (tmux, run under a TERM that claims xterm, repeats
// nothing after UTF-8).
bool CanRepeat(const TerminalProfile& profile, uint8_t ch) {
  if (!profile.repeat) return false;
  switch (profile.glyphs) {
    case TerminalProfile::Glyphs::kUtf8:
      return Cp437ToUnicode(ch) < 0x80;
    case TerminalProfile::Glyphs::kLineDrawing:
      return false;
    case TerminalProfile::Glyphs::kAscii:
      return true;
  }
  return false;
}

// Erasing leaves blanks in the current background where the terminal says so (bce), else in
// the terminal's own; either way not in reverse video, which terminals treat differently.
bool CanErase(const TerminalProfile& profile, const Rendition& r) {
  return !r.reverse && (profile.backgroundErase || r.bg == 49) &&
         (profile.eraseCharacters || profile.eraseLine);
}

// One row being brought up to date: the screen's cells, what the terminal was sent, and
// which cells differ.
struct RowWork {
  const TerminalProfile& profile;
  const Cell* now;
  Cell* sent;
  int row;
  bool all;                         // the terminal holds nothing of ours: every cell differs
  int last;                         // the last cell that differs (0-based)
  const Rendition* only = nullptr;  // drawing by colour: the cells of other colours wait

  bool Changed(int c) const {
    return (all || !LookAlike(profile, sent[c], now[c])) &&
           (only == nullptr || RenditionOf(profile, now[c].attr) == *only);
  }

  // Cells from `c` that look alike: with REP, unchanged ones within cost nothing, so the run
  // goes on through them. `changed` ends it at `c` or at its last cell that differs, `all`
  // takes in the unchanged cells after that too.
  struct Run {
    int changed = 1;
    int all = 1;
  };
  Run RunFrom(int c) const {
    Run run;
    while (c + run.all <= last && LookAlike(profile, now[c], now[c + run.all]) &&
           (Changed(c + run.all) || CanRepeat(profile, now[c].ch))) {
      ++run.all;
      if (Changed(c + run.all - 1)) run.changed = run.all;
    }
    return run;
  }

  // The next cell after `c` that differs, or -1.
  int NextChanged(int c) const {
    for (int n = c + 1; n <= last; ++n) {
      if (Changed(n)) return n;
    }
    return -1;
  }

  bool BlankToLineEnd(int c) const {
    for (int n = c + 1; n < kColumns; ++n) {
      if (!LookAlike(profile, now[c], now[n])) return false;
    }
    return true;
  }
};

struct RunForm {
  TerminalPen pen;
  std::string bytes;
  int length = 0;
  size_t cost = 0;  // the bytes plus reaching and colouring the next cell to send
};

// The forms of sending `length` alike cells from column `c` (0-based) in rendition `r`: each
// glyph, one glyph and REP, or for blanks ECH or EL (which leave the cursor where it was).
template <typename Consider>
void RunForms(const TerminalPen& pen, const RowWork& w, int c, int length, const Rendition& r,
              Consider&& consider) {
  const uint8_t ch = w.now[c].ch;
  RunForm start{pen, {}, length, 0};
  MoveCursor(start.pen, c + 1, w.row, start.bytes);
  ChangeRendition(start.pen, r, start.bytes);
  RunForm glyphs = start;
  for (int i = 0; i < length; ++i) AppendGlyph(glyphs.pen, w.profile, ch, glyphs.bytes);
  Advance(glyphs.pen, c + length);
  consider(std::move(glyphs));
  if (length >= 2 && CanRepeat(w.profile, ch)) {
    RunForm repeated = start;
    AppendGlyph(repeated.pen, w.profile, ch, repeated.bytes);
    repeated.bytes += CountedSequence(length - 1, 'b');
    Advance(repeated.pen, c + length);
    consider(std::move(repeated));
  }
  if (IsBlank(ch) && CanErase(w.profile, r)) {
    RunForm erased = start;
    if (w.profile.eraseLine && w.BlankToLineEnd(c)) {
      erased.bytes += "\x1b[K";
      consider(std::move(erased));
    } else if (w.profile.eraseCharacters) {
      erased.bytes += CountedSequence(length, 'X');
      consider(std::move(erased));
    }
  }
}

// Sends alike cells from column `c` (0-based) by whichever form and length of the run costs
// fewest bytes, counting what it then takes to reach and colour the next cell that differs.
// Returns the number of cells sent.
int SendRun(TerminalPen& pen, const RowWork& w, int c, std::string& out) {
  const Cell& cell = w.now[c];
  RunForm best;
  bool have = false;
  auto consider = [&](RunForm form) {
    form.cost = form.bytes.size();
    int next = w.NextChanged(c + form.length - 1);
    if (next >= 0) {
      TerminalPen after = form.pen;
      std::string reach;
      MoveCursor(after, next + 1, w.row, reach);
      ChangeRendition(after, DrawingRendition(after, w.profile, w.now[next]), reach);
      form.cost += reach.size();
    }
    if (!have || form.cost < best.cost) best = std::move(form);
    have = true;
  };
  Rendition own = RenditionOf(w.profile, cell.attr);
  // A blank may be drawn in the pen's foreground or its own, whichever suits what follows.
  std::vector<Rendition> renditions = {own};
  if (IsBlank(cell.ch) && pen.renditionKnown) {
    if (SameBlankLook(pen.rendition, own)) renditions.push_back(pen.rendition);
    if (!own.reverse) renditions.push_back(BlankKeepingPen(pen, own));
  }
  const RowWork::Run run = w.RunFrom(c);
  for (const Rendition& r : renditions) {
    RunForms(pen, w, c, run.changed, r, consider);
    if (run.all != run.changed) RunForms(pen, w, c, run.all, r, consider);
  }
  out += best.bytes;
  pen = best.pen;
  return best.length;
}

void RenderRow(RenderState& state, const TerminalProfile& profile, const CellScreen& screen,
               int row, bool all, std::string& out, const Rendition* only = nullptr) {
  RowWork w{profile,
            &screen.cells[(row - 1) * kColumns],
            &state.sent[(row - 1) * kColumns],
            row,
            all,
            kColumns - 1,
            only};
  if (!all && SameRow(w.now, w.sent)) return;  // the common case, quickly
  int first = 0;
  while (first < kColumns && !w.Changed(first)) ++first;
  if (first == kColumns) return;
  while (!w.Changed(w.last)) --w.last;
  int c = first;
  while (c <= w.last) {
    if (!w.Changed(c)) {
      int run = c;
      while (!w.Changed(run)) ++run;  // `last` differs, so this stops there
      if (!ResendIsShorter(state.pen, profile, w.now, c, run, row)) {
        c = run;
        continue;
      }
    }
    int k = SendRun(state.pen, w, c, out);  // a resent cell may start a run of changed ones
    for (int i = c; i < c + k; ++i) w.sent[i] = w.now[i];
    c += k;
  }
}

void RenderCursor(RenderState& state, const CellScreen& screen, std::string& out) {
  int shown = screen.cursorVisible ? 1 : 0;
  if (shown) MoveCursor(state.pen, screen.cursorColumn, screen.cursorRow, out);
  if (state.cursorShown != shown) out += shown ? "\x1b[?25h" : "\x1b[?25l";
  state.cursorShown = shown;
}

bool RowDiffers(const RenderState& state, const TerminalProfile& profile, const CellScreen& screen,
                int row) {
  const Cell* now = &screen.cells[(row - 1) * kColumns];
  if (SameRow(now, &state.sent[(row - 1) * kColumns])) return false;
  for (int c = 0; c < kColumns; ++c) {
    int i = (row - 1) * kColumns + c;
    if (!LookAlike(profile, state.sent[i], screen.cells[i])) return true;
  }
  return false;
}

// Whether rows both above `row` and from it on differ, so the order of the rows matters.
bool ChangesAbove(const RenderState& state, const TerminalProfile& profile,
                  const CellScreen& screen, int row) {
  bool above = false;
  for (int r = 1; r < row && !above; ++r) above = RowDiffers(state, profile, screen, r);
  if (!above) return false;
  for (int r = row; r <= kRows; ++r) {
    if (RowDiffers(state, profile, screen, r)) return true;
  }
  return false;
}

// Brings every row up to date, starting at `startRow` and going round, then the cursor.
void RenderFrom(RenderState& state, const TerminalProfile& profile, const CellScreen& screen,
                int startRow, std::string& out, bool all = false) {
  for (int i = 0; i < kRows; ++i) {
    RenderRow(state, profile, screen, (startRow - 1 + i) % kRows + 1, all, out);
  }
  SetLineDrawing(state.pen, profile, false, out);
  RenderCursor(state, screen, out);
}

// The colours of the cells that differ, in the order to draw them: the pen's first, `endIn`
// last (so the pen is left as the row order leaves it). Empty when fewer than two, or so many
// that drawing by colour cannot pay.
std::vector<Rendition> ColourOrder(const RenderState& state, const TerminalProfile& profile,
                                   const CellScreen& screen, const Rendition& endIn) {
  constexpr size_t kMostColours = 12;
  std::vector<Rendition> colours;
  for (int row = 0; row < kRows; ++row) {
    const Cell* now = &screen.cells[row * kColumns];
    const Cell* sent = &state.sent[row * kColumns];
    if (SameRow(now, sent)) continue;
    for (int c = 0; c < kColumns; ++c) {
      if (LookAlike(profile, sent[c], now[c])) continue;
      Rendition r = RenditionOf(profile, now[c].attr);
      if (std::find(colours.begin(), colours.end(), r) != colours.end()) continue;
      if (colours.size() == kMostColours) return {};
      colours.push_back(r);
    }
  }
  if (colours.size() < 2) return {};
  std::stable_partition(colours.begin(), colours.end(),
                        [&](const Rendition& r) { return !(r == endIn); });
  if (state.pen.renditionKnown) {
    std::stable_partition(colours.begin(), colours.end(),
                          [&](const Rendition& r) { return r == state.pen.rendition; });
  }
  return colours;
}

// Each colour in turn, top down, the cells of other colours passed over: one colour change for
// each colour rather than one at each colour boundary of every row, for a cursor move at each.
void RenderByColour(RenderState& state, const TerminalProfile& profile, const CellScreen& screen,
                    const std::vector<Rendition>& colours, std::string& out) {
  for (const Rendition& r : colours) {
    for (int row = 1; row <= kRows; ++row) RenderRow(state, profile, screen, row, false, out, &r);
  }
  SetLineDrawing(state.pen, profile, false, out);
  RenderCursor(state, screen, out);
}

}  // namespace

Rendition RenditionOf(const TerminalProfile& profile, uint8_t attr) {
  int fg = attr & 15;
  int bg = attr >> 4;  // bit 7 (bg 8-15) is a bright background, as with blinking switched off
  Rendition r;
  switch (profile.colours) {
    case TerminalProfile::Colours::kSixteen:
      r.fg = (fg & 8 ? 90 : 30) + kAnsiOfPc[fg & 7];
      r.bg = (bg & 8 ? 100 : 40) + kAnsiOfPc[bg & 7];
      break;
    case TerminalProfile::Colours::kEight:
      // Bright text through bold; eight terminal colours leave no bright backgrounds.
      r.bold = (fg & 8) != 0;
      r.fg = 30 + kAnsiOfPc[fg & 7];
      r.bg = 40 + kAnsiOfPc[bg & 7];
      break;
    case TerminalProfile::Colours::kNone:
      r.reverse = kLightness[bg] > kLightness[fg];
      r.bold = !r.reverse && (fg & 8) != 0;
      break;
  }
  return r;
}

std::string AttributeSgr(const TerminalProfile& profile, uint8_t attr) {
  TerminalPen unknown;
  std::string sgr;
  ChangeRendition(unknown, RenditionOf(profile, attr), sgr);
  return sgr;
}

void RenderScreen(RenderState& state, const TerminalProfile& profile, const CellScreen& screen,
                  std::string& out) {
  bool all = !state.sentValid;
  if (all) {
    // Clear in the terminal's own colours first: outside 80 x 25 nothing of ours is drawn. The
    // scrolling region is reset too, so that line feeds between our rows never scroll, and
    // new-line mode, so that they keep the column.
    out += "\x1b[0m\x1b[r\x1b[20l\x1b[H\x1b[2J";
    state.pen = TerminalPen{};
    state.pen.rendition = Rendition{};
    state.pen.renditionKnown = true;
    state.pen.column = 1;
    state.pen.row = 1;
    state.sentValid = true;
  }
  if (all) {
    RenderFrom(state, profile, screen, 1, out, true);
    return;
  }
  // Of the orders that can differ, the shortest: top down; from the row where the cursor was
  // left (often the row that changes again, in the colours it was left in) round to the rows
  // above it; colour by colour.
  struct Order {
    RenderState state;
    std::string out;
  };
  Order best{state, {}};
  RenderFrom(best.state, profile, screen, 1, best.out);
  auto consider = [&best](Order order) {
    if (order.out.size() < best.out.size()) best = std::move(order);
  };
  int from = state.pen.row;
  if (from > 1 && from <= kRows && ChangesAbove(state, profile, screen, from)) {
    Order rotated{state, {}};
    RenderFrom(rotated.state, profile, screen, from, rotated.out);
    consider(std::move(rotated));
  }
  // By colour only where it leaves the pen in the colour the row order leaves it in, so the
  // next frame does not start from a costlier one.
  const Rendition endIn = best.state.pen.rendition;
  std::vector<Rendition> colours = ColourOrder(state, profile, screen, endIn);
  if (!colours.empty()) {
    Order byColour{state, {}};
    RenderByColour(byColour.state, profile, screen, colours, byColour.out);
    if (byColour.state.pen.rendition == endIn) consider(std::move(byColour));
  }
  state = std::move(best.state);
  out += best.out;
}

void ForgetRenderedScreen(RenderState& state) {
  state.sentValid = false;
  state.pen = TerminalPen{};
  state.cursorShown = -1;
}

void SetLineDrawingPairs(TerminalProfile& profile, const std::string& acsc) {
  profile.lineDrawing.fill(0);
  for (size_t i = 0; i + 1 < acsc.size(); i += 2) {
    auto letter = static_cast<unsigned char>(acsc[i]);
    if (letter < 128) profile.lineDrawing[letter] = acsc[i + 1];
  }
}
