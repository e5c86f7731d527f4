// One row of the cell screen brought up to date on the terminal, for the renderer.
#pragma once

#include <string>

#include "platform/terminal_renderer.h"

// Whether a row holds exactly the cells that were sent (a byte compare, for the common case).
bool SameRow(const Cell* now, const Cell* sent);

// Whether two cells look the same on the terminal: glyph and rendition as drawn (of a blank,
// only the colour that shows).
bool LookAlike(const TerminalProfile& profile, const Cell& a, const Cell& b);

// Switches the VT100 line-drawing set on or off where it is not so already.
void SetLineDrawing(TerminalPen& pen, const TerminalProfile& profile, bool on, std::string& out);

// Appends what brings row `row` (1-based) up to date and records it as sent. With `all`, the
// terminal holds nothing of ours and every cell is sent; with `only`, just the cells of that
// rendition (the others wait for their own turn).
void RenderRow(RenderState& state, const TerminalProfile& profile, const CellScreen& screen,
               int row, bool all, std::string& out, const Rendition* only = nullptr);
