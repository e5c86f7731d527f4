// What the VT100 display does to the cell screen: writing a character, moving and scrolling,
// erasing. Shared by the byte intake and the control sequences; every position is clamped to
// rows 0-23 (screen rows 1-24) and columns 0-79.
#pragma once

#include <cstdint>

#include "platform/cell_screen.h"
#include "session/vt100_state.h"

// Writes the character (already translated) at the cursor and advances, wrapping when on.
void VtWriteCharacter(VtState& vt, CellScreen& screen, uint8_t ch);
// One row down; at the bottom margin the region scrolls up. Below the region it stops at the
// last row.
void VtIndex(VtState& vt, CellScreen& screen);
// One row up; at the top margin the region scrolls down. Above the region it stops at row 0.
void VtReverseIndex(VtState& vt, CellScreen& screen);
// Blanks columns [fromColumn, toColumn] of a row in the current attribute.
void VtEraseCells(VtState& vt, CellScreen& screen, int row, int fromColumn, int toColumn);
// The origin region follows the margins in origin mode, else it is the whole screen.
void VtApplyOriginMode(VtState& vt);
// Puts the screen's cursor where the display's cursor stands.
inline void VtShowCursor(const VtState& vt, CellScreen& screen) {
  screen.cursorColumn = vt.cursor.column + 1;
  screen.cursorRow = vt.cursor.row + 1;
}

// The final byte of a control sequence, with the parameters gathered in vt.
void VtControlSequence(VtState& vt, CellScreen& screen, uint8_t final);
