// The renderer: per row it sends the span from the first to the last changed cell, moving the
// cursor over runs of unchanged cells when that is shorter than repeating them.
#include "platform/terminal_renderer.h"

#include <array>

#include "platform/cp437.h"

namespace {

constexpr int kColumns = CellScreen::kColumns;
constexpr int kRows = CellScreen::kRows;
// Unchanged cells up to this many are sent again; more, and the cursor jumps over them.
constexpr int kLongestResend = 4;

// PC colour order (blue = 1, red = 4) to ANSI order (red = 1, blue = 4).
constexpr std::array<int, 8> kAnsiOfPc = {0, 4, 2, 6, 1, 5, 3, 7};

// How light each of the sixteen PC colours looks, to choose normal or reverse video when
// the terminal has no colour: light text on a dark ground is normal.
constexpr std::array<int, 16> kLightness = {0, 1, 3, 4, 2, 3, 4, 7, 5, 6, 8, 9, 7, 8, 10, 11};

void AppendNumber(std::string& out, int n) {
  if (n >= 10) AppendNumber(out, n / 10);
  out += static_cast<char>('0' + n % 10);
}

void MoveTo(RenderState& state, int column, int row, std::string& out) {
  if (state.column == column && state.row == row) return;
  out += "\x1b[";
  AppendNumber(out, row);
  if (column > 1) {
    out += ';';
    AppendNumber(out, column);
  }
  out += 'H';
  state.column = column;
  state.row = row;
}

void SetLineDrawing(RenderState& state, const TerminalProfile& profile, bool on, std::string& out) {
  if (state.inLineDrawing == on) return;
  out += on ? profile.enterLineDrawing : profile.exitLineDrawing;
  state.inLineDrawing = on;
}

void AppendGlyph(RenderState& state, const TerminalProfile& profile, uint8_t ch, std::string& out) {
  switch (profile.glyphs) {
    case TerminalProfile::Glyphs::kUtf8:
      AppendUtf8(out, Cp437ToUnicode(ch));
      return;
    case TerminalProfile::Glyphs::kLineDrawing: {
      char acs = Cp437ToAcs(ch);
      char drawn = acs != 0 ? profile.lineDrawing[static_cast<unsigned char>(acs)] : 0;
      SetLineDrawing(state, profile, drawn != 0, out);
      out += drawn != 0 ? drawn : Cp437ToAscii(ch);
      return;
    }
    case TerminalProfile::Glyphs::kAscii:
      out += Cp437ToAscii(ch);
      return;
  }
}

void SendCell(RenderState& state, const TerminalProfile& profile, const Cell& cell, int column,
              std::string& out) {
  if (state.attr != cell.attr) {
    out += AttributeSgr(profile, cell.attr);
    state.attr = cell.attr;
  }
  AppendGlyph(state, profile, cell.ch, out);
  // Autowrap is off while the program runs, but after the last column terminals differ in
  // where the cursor stands; the next cell is placed afresh.
  state.column = column < kColumns ? column + 1 : 0;
}

// With `all`, the terminal holds nothing of ours and every cell is sent.
void RenderRow(RenderState& state, const TerminalProfile& profile, const CellScreen& screen,
               int row, bool all, std::string& out) {
  const Cell* now = &screen.cells[(row - 1) * kColumns];
  Cell* sent = &state.sent[(row - 1) * kColumns];
  if (all) {
    for (int c = 0; c < kColumns; ++c) {
      MoveTo(state, c + 1, row, out);
      SendCell(state, profile, now[c], c + 1, out);
      sent[c] = now[c];
    }
    return;
  }
  int first = 0;
  while (first < kColumns && now[first] == sent[first]) ++first;
  if (first == kColumns) return;
  int last = kColumns - 1;
  while (now[last] == sent[last]) --last;
  int c = first;
  while (c <= last) {
    if (now[c] == sent[c]) {
      int run = c;
      while (now[run] == sent[run]) ++run;  // `last` differs, so this stops there
      if (run - c > kLongestResend || state.row != row || state.column != c + 1) {
        c = run;
        continue;
      }
    }
    MoveTo(state, c + 1, row, out);
    SendCell(state, profile, now[c], c + 1, out);
    sent[c] = now[c];
    ++c;
  }
}

void RenderCursor(RenderState& state, const CellScreen& screen, std::string& out) {
  int shown = screen.cursorVisible ? 1 : 0;
  if (shown) MoveTo(state, screen.cursorColumn, screen.cursorRow, out);
  if (state.cursorShown != shown) out += shown ? "\x1b[?25h" : "\x1b[?25l";
  state.cursorShown = shown;
}

}  // namespace

std::string AttributeSgr(const TerminalProfile& profile, uint8_t attr) {
  int fg = attr & 15;
  int bg = attr >> 4;  // bit 7 (bg 8-15) is a bright background, as with blinking switched off
  std::string sgr = "\x1b[0";
  auto add = [&sgr](int code) {
    sgr += ';';
    AppendNumber(sgr, code);
  };
  switch (profile.colours) {
    case TerminalProfile::Colours::kSixteen:
      add((fg & 8 ? 90 : 30) + kAnsiOfPc[fg & 7]);
      add((bg & 8 ? 100 : 40) + kAnsiOfPc[bg & 7]);
      break;
    case TerminalProfile::Colours::kEight:
      // Bright text through bold; eight terminal colours leave no bright backgrounds.
      if (fg & 8) add(1);
      add(30 + kAnsiOfPc[fg & 7]);
      add(40 + kAnsiOfPc[bg & 7]);
      break;
    case TerminalProfile::Colours::kNone:
      if (kLightness[bg] > kLightness[fg]) {
        add(7);
      } else if (fg & 8) {
        add(1);
      }
      break;
  }
  sgr += 'm';
  return sgr;
}

void RenderScreen(RenderState& state, const TerminalProfile& profile, const CellScreen& screen,
                  std::string& out) {
  bool all = !state.sentValid;
  if (all) {
    // Clear in the terminal's own colours first: outside 80 x 25 nothing of ours is drawn.
    out += "\x1b[0m\x1b[H\x1b[2J";
    state.attr = -1;
    state.column = 1;
    state.row = 1;
    state.sentValid = true;
  }
  for (int row = 1; row <= kRows; ++row) RenderRow(state, profile, screen, row, all, out);
  SetLineDrawing(state, profile, false, out);
  RenderCursor(state, screen, out);
}

void ForgetRenderedScreen(RenderState& state) {
  state.sentValid = false;
  state.attr = -1;
  state.column = 0;
  state.row = 0;
  state.cursorShown = -1;
}

void SetLineDrawingPairs(TerminalProfile& profile, const std::string& acsc) {
  profile.lineDrawing.fill(0);
  for (size_t i = 0; i + 1 < acsc.size(); i += 2) {
    auto letter = static_cast<unsigned char>(acsc[i]);
    if (letter < 128) profile.lineDrawing[letter] = acsc[i + 1];
  }
}
