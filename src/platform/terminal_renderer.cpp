// The renderer: brings the terminal up to date row by row (terminal_row.cpp) in whichever
// order, of the rows or colour by colour, sends fewest bytes; and the PC attributes as the
// terminal's renditions.
#include "platform/terminal_renderer.h"

#include <algorithm>
#include <array>
#include <vector>

#include "platform/terminal_row.h"

namespace {

constexpr int kColumns = CellScreen::kColumns;
constexpr int kRows = CellScreen::kRows;

// PC colour order (blue = 1, red = 4) to ANSI order (red = 1, blue = 4).
constexpr std::array<int, 8> kAnsiOfPc = {0, 4, 2, 6, 1, 5, 3, 7};

// How light each of the sixteen PC colours looks, to choose normal or reverse video when
// the terminal has no colour: light text on a dark ground is normal.
constexpr std::array<int, 16> kLightness = {0, 1, 3, 4, 2, 3, 4, 7, 5, 6, 8, 9, 7, 8, 10, 11};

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
