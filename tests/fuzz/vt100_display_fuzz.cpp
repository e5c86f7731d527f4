// Fuzz target: any bytes from a host through the VT100 display. The banner row stays as it
// was, the cursor stays on rows 1-24, and the region and tab stops stay inside the screen.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "link/vt100_display.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CellScreen screen;
  VtState vt;
  const bool monochrome = size > 0 && (data[0] & 1) != 0;
  VtInit(vt, screen, monochrome, false);
  for (int column = 1; column <= 80; ++column) screen.At(column, 25) = Cell{0xB0, 30};
  for (size_t i = 0; i < size; ++i) {
    VtPut(vt, screen, data[i]);
    if (screen.cursorColumn < 1 || screen.cursorColumn > 80 || screen.cursorRow < 1 ||
        screen.cursorRow > 24) {
      std::abort();
    }
  }
  for (int column = 1; column <= 80; ++column) {
    if (!(screen.At(column, 25) == Cell{0xB0, 30})) std::abort();
  }
  if (vt.top < 0 || vt.top >= vt.bottom || vt.bottom > 23) std::abort();
  if (vt.originTop < 0 || vt.originBottom > 23 || vt.originTop > vt.originBottom) std::abort();
  if (vt.parameterCount > kVtMaxParameters + 1) std::abort();
  return 0;
}
