// Turns the cell screen into the bytes that bring a terminal up to date: only the cells that
// changed since the last frame, in the terminal's colours and character set.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/cell_screen.h"
#include "platform/terminal_pen.h"

// What the terminal can show, decided once when it opens.
struct TerminalProfile {
  enum class Colours { kNone, kEight, kSixteen };
  enum class Glyphs { kUtf8, kLineDrawing, kAscii };
  Colours colours = Colours::kSixteen;
  Glyphs glyphs = Glyphs::kUtf8;
  // Line drawing: the switch into and out of the alternate set, and for each VT100 letter the
  // byte that draws it there (0 when the terminal lacks it).
  std::string enterLineDrawing = "\x1b(0";
  std::string exitLineDrawing = "\x1b(B";
  std::array<char, 128> lineDrawing{};
  // Shorter forms for runs, each used only where terminfo names it: REP repeats the glyph just
  // drawn (ASCII glyphs only), ECH and EL blank cells, in the current background only where the
  // terminal says so (bce).
  bool repeat = false;           // CSI n b
  bool eraseCharacters = false;  // CSI n X
  bool eraseLine = false;        // CSI K
  bool backgroundErase = false;
};

// A copy of what the terminal shows, so the next frame sends only the difference.
struct RenderState {
  std::array<Cell, CellScreen::kColumns * CellScreen::kRows> sent{};
  bool sentValid = false;  // false: the next frame clears and redraws everything
  TerminalPen pen;
  int cursorShown = -1;  // -1 unknown
};

// Appends the bytes that make the terminal show `screen`, and records them as sent.
void RenderScreen(RenderState& state, const TerminalProfile& profile, const CellScreen& screen,
                  std::string& out);

// The next frame redraws everything (after a resize, or when the screen was disturbed).
void ForgetRenderedScreen(RenderState& state);

// How the terminal shows a PC attribute (background * 16 + foreground).
Rendition RenditionOf(const TerminalProfile& profile, uint8_t attr);

// The SGR sequence that draws in a PC attribute from any state: a reset and the whole set.
std::string AttributeSgr(const TerminalProfile& profile, uint8_t attr);

// A profile's line-drawing table from terminfo's acsc pairs (VT100 letter, byte to send).
void SetLineDrawingPairs(TerminalProfile& profile, const std::string& acsc);
