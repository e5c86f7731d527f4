// The VT100 display: received bytes interpreted as VT100 text, controls and escape sequences
// and written into rows 1-24 of the cell screen. A pure state machine fed one byte at a time,
// so a sequence may arrive split anywhere; nothing outside rows 1-24 is ever written.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/cell_screen.h"
#include "session/vt100_state.h"

// Fresh state in the display type's attributes, rows 1-24 blanked in the normal attribute and
// the cursor at column 0 of the bottom row.
void VtInit(VtState& vt, CellScreen& screen, bool monochrome, bool cga);
// One received byte.
void VtPut(VtState& vt, CellScreen& screen, uint8_t byte);
void VtPutText(VtState& vt, CellScreen& screen, std::string_view bytes);
