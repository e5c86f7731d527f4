// The renderer: per row it sends the cells that changed, with the shortest colour changes and
// cursor moves, resending a few unchanged cells where that is shorter than moving over them.
#include "platform/terminal_renderer.h"

#include <array>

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

void SendCell(TerminalPen& pen, const TerminalProfile& profile, const Cell& cell, int column,
              int row, std::string& out) {
  MoveCursor(pen, column, row, out);
  ChangeRendition(pen, RenditionOf(profile, cell.attr), out);
  AppendGlyph(pen, profile, cell.ch, out);
  // Autowrap is off while the program runs, but after the last column terminals differ in
  // where the cursor stands; the next cell is placed afresh.
  pen.column = column < kColumns ? column + 1 : 0;
}

bool Shows(const TerminalProfile& profile, const Cell& sent, const Cell& now) {
  return sent.ch == now.ch && (sent.attr == now.attr ||
                               RenditionOf(profile, sent.attr) == RenditionOf(profile, now.attr));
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

// With `all`, the terminal holds nothing of ours and every cell is sent.
void RenderRow(RenderState& state, const TerminalProfile& profile, const CellScreen& screen,
               int row, bool all, std::string& out) {
  const Cell* now = &screen.cells[(row - 1) * kColumns];
  Cell* sent = &state.sent[(row - 1) * kColumns];
  if (all) {
    for (int c = 0; c < kColumns; ++c) {
      SendCell(state.pen, profile, now[c], c + 1, row, out);
      sent[c] = now[c];
    }
    return;
  }
  auto same = [&](int c) { return Shows(profile, sent[c], now[c]); };
  int first = 0;
  while (first < kColumns && same(first)) ++first;
  if (first == kColumns) return;
  int last = kColumns - 1;
  while (same(last)) --last;
  int c = first;
  while (c <= last) {
    if (same(c)) {
      int run = c;
      while (same(run)) ++run;  // `last` differs, so this stops there
      if (!ResendIsShorter(state.pen, profile, now, c, run, row)) {
        c = run;
        continue;
      }
    }
    SendCell(state.pen, profile, now[c], c + 1, row, out);
    sent[c] = now[c];
    ++c;
  }
}

void RenderCursor(RenderState& state, const CellScreen& screen, std::string& out) {
  int shown = screen.cursorVisible ? 1 : 0;
  if (shown) MoveCursor(state.pen, screen.cursorColumn, screen.cursorRow, out);
  if (state.cursorShown != shown) out += shown ? "\x1b[?25h" : "\x1b[?25l";
  state.cursorShown = shown;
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
    // scrolling region is reset too, so that line feeds between our rows never scroll.
    out += "\x1b[0m\x1b[r\x1b[H\x1b[2J";
    state.pen = TerminalPen{};
    state.pen.rendition = Rendition{};
    state.pen.renditionKnown = true;
    state.pen.column = 1;
    state.pen.row = 1;
    state.sentValid = true;
  }
  for (int row = 1; row <= kRows; ++row) RenderRow(state, profile, screen, row, all, out);
  SetLineDrawing(state.pen, profile, false, out);
  RenderCursor(state, screen, out);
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
