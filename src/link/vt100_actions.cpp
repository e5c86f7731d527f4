// Writing, moving, scrolling and erasing on the VT100 display's 24 rows.
#include "link/vt100_actions.h"

#include <algorithm>

namespace {

Cell* RowCells(CellScreen& screen, int row) {
  return &screen.At(1, row + 1);
}

// Moves rows [from, to] of the region one row up or down and blanks the row left free in the
// normal attribute.
void Scroll(VtState& vt, CellScreen& screen, bool up) {
  const int from = vt.top;
  const int to = vt.bottom;
  if (up) {
    for (int row = from; row < to; ++row) {
      std::copy_n(RowCells(screen, row + 1), kVtColumns, RowCells(screen, row));
    }
  } else {
    for (int row = to; row > from; --row) {
      std::copy_n(RowCells(screen, row - 1), kVtColumns, RowCells(screen, row));
    }
  }
  std::fill_n(RowCells(screen, up ? to : from), kVtColumns, Cell{' ', vt.normalAttr});
}

}  // namespace

void VtWriteCharacter(VtState& vt, CellScreen& screen, uint8_t ch) {
  VtCursor& c = vt.cursor;
  RowCells(screen, c.row)[c.column] = Cell{ch, c.attr};
  if (c.column < kVtColumns - 1) {
    ++c.column;
  } else if (vt.autoWrap) {
    c.column = 0;
    VtIndex(vt, screen);
  }
}

void VtIndex(VtState& vt, CellScreen& screen) {
  VtCursor& c = vt.cursor;
  if (c.row == vt.bottom) {
    Scroll(vt, screen, true);
  } else if (c.row < kVtRows - 1) {
    ++c.row;
  }
}

void VtReverseIndex(VtState& vt, CellScreen& screen) {
  VtCursor& c = vt.cursor;
  if (c.row == vt.top) {
    Scroll(vt, screen, false);
  } else if (c.row > 0) {
    --c.row;
  }
}

void VtEraseCells(VtState& vt, CellScreen& screen, int row, int fromColumn, int toColumn) {
  fromColumn = std::clamp(fromColumn, 0, kVtColumns - 1);
  toColumn = std::clamp(toColumn, 0, kVtColumns - 1);
  if (row < 0 || row >= kVtRows || fromColumn > toColumn) return;
  std::fill(RowCells(screen, row) + fromColumn, RowCells(screen, row) + toColumn + 1,
            Cell{' ', vt.cursor.attr});
}

void VtApplyOriginMode(VtState& vt) {
  vt.originTop = vt.cursor.originMode ? vt.top : 0;
  vt.originBottom = vt.cursor.originMode ? vt.bottom : kVtRows - 1;
}
