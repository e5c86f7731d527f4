// The VT100 display's control sequences (ESC [ parameters final): cursor moves and
// addressing, erasing, tab stops, margins, attributes and modes.
#include <algorithm>

#include "link/vt100_actions.h"

namespace {

constexpr int kNewlineMode = 20;
constexpr int kOriginModeNumber = 6;
constexpr int kAutoWrapNumber = 7;

int First(const VtState& vt) {
  return vt.parameters[0];
}

// Outside the scrolling region a move may reach the screen's edge, never a margin behind it.
void MoveRows(VtState& vt, int rows) {
  VtCursor& c = vt.cursor;
  if (rows < 0) {
    const int limit = c.row >= vt.top ? vt.top : 0;
    c.row = std::max(c.row + rows, limit);
  } else {
    const int limit = c.row <= vt.bottom ? vt.bottom : kVtRows - 1;
    c.row = std::min(c.row + rows, limit);
  }
}

void MoveCursor(VtState& vt, uint8_t final) {
  const int n = First(vt) == 0 ? 1 : First(vt);
  VtCursor& c = vt.cursor;
  switch (final) {
    case 'A':
      MoveRows(vt, -n);
      break;
    case 'B':
      MoveRows(vt, n);
      break;
    case 'C':
      c.column = std::min(c.column + n, kVtColumns - 1);
      break;
    default:
      c.column = std::max(c.column - n, 0);
      break;
  }
}

// Row and column count from 1 (0 counts as 1), rows from the origin top; a place beyond
// column 80 or below the origin region leaves the cursor where it is.
void Position(VtState& vt) {
  const bool home = vt.parameterCount == 1 && First(vt) == 0;
  const int row = home || First(vt) == 0 ? 1 : First(vt);
  const int column = home || vt.parameterCount < 2 || vt.parameters[1] == 0 ? 1 : vt.parameters[1];
  const int screenRow = vt.originTop + row - 1;
  if (column > kVtColumns || screenRow > vt.originBottom) return;
  vt.cursor.row = screenRow;
  vt.cursor.column = column - 1;
}

void EraseDisplay(VtState& vt, CellScreen& screen, int how) {
  const VtCursor& c = vt.cursor;
  switch (how) {
    case 0:
      VtEraseCells(vt, screen, c.row, c.column, kVtColumns - 1);
      for (int row = c.row + 1; row < kVtRows; ++row) {
        VtEraseCells(vt, screen, row, 0, kVtColumns - 1);
      }
      break;
    case 1:
      for (int row = 0; row < c.row; ++row) VtEraseCells(vt, screen, row, 0, kVtColumns - 1);
      VtEraseCells(vt, screen, c.row, 0, c.column);
      break;
    case 2:
      for (int row = 0; row < kVtRows; ++row) VtEraseCells(vt, screen, row, 0, kVtColumns - 1);
      break;
    default:
      break;
  }
}

void EraseLine(VtState& vt, CellScreen& screen, int how) {
  const VtCursor& c = vt.cursor;
  if (how == 0) VtEraseCells(vt, screen, c.row, c.column, kVtColumns - 1);
  if (how == 1) VtEraseCells(vt, screen, c.row, 0, c.column);
  if (how == 2) VtEraseCells(vt, screen, c.row, 0, kVtColumns - 1);
}

void ClearTabStops(VtState& vt, int how) {
  if (how == 0) vt.tabStops[static_cast<size_t>(vt.cursor.column)] = false;
  if (how == 3) vt.tabStops.fill(false);
}

// 1-based margins; a missing or zero value takes the default, one above 24 counts as 1.
int MarginRow(int value, int fallback) {
  if (value == 0) return fallback;
  return value > kVtRows ? 1 : value;
}

void SetMargins(VtState& vt) {
  const int top = MarginRow(First(vt), 1) - 1;
  const int bottom = MarginRow(vt.parameterCount >= 2 ? vt.parameters[1] : 0, kVtRows) - 1;
  if (top >= bottom) return;
  vt.top = top;
  vt.bottom = bottom;
  VtApplyOriginMode(vt);
  vt.cursor.row = vt.originTop;
  vt.cursor.column = 0;
}

void SelectAttribute(VtState& vt) {
  if (First(vt) == 0) vt.cursor.attr = vt.normalAttr;
  if (First(vt) == 4 || First(vt) == 7) vt.cursor.attr = vt.reverseAttr;
}

// ESC [ ? n ; ... h / l: each mode named; modes this display does not have are passed over.
void SetPrivateModes(VtState& vt, bool on) {
  const int count = std::min(vt.parameterCount, kVtMaxParameters);
  for (int i = 0; i < count; ++i) {
    const int mode = vt.parameters[static_cast<size_t>(i)];
    if (mode == kOriginModeNumber) {
      vt.cursor.originMode = on;
      VtApplyOriginMode(vt);
    } else if (mode == kAutoWrapNumber) {
      vt.autoWrap = on;
    }
  }
}

}  // namespace

void VtControlSequence(VtState& vt, CellScreen& screen, uint8_t final) {
  if (vt.privateMode) {
    if (final == 'h' || final == 'l') SetPrivateModes(vt, final == 'h');
    return;
  }
  const bool single = vt.parameterCount == 1;
  switch (final) {
    case 'A':
    case 'B':
    case 'C':
    case 'D':
      if (single) MoveCursor(vt, final);
      break;
    case 'H':
    case 'f':
      Position(vt);
      break;
    case 'J':
      if (single) EraseDisplay(vt, screen, First(vt));
      break;
    case 'K':
      if (single) EraseLine(vt, screen, First(vt));
      break;
    case 'g':
      if (single) ClearTabStops(vt, First(vt));
      break;
    case 'r':
      SetMargins(vt);
      break;
    case 'm':
      if (single) SelectAttribute(vt);
      break;
    case 'h':
    case 'l':
      if (single && First(vt) == kNewlineMode) vt.newlineMode = final == 'h';
      break;
    default:
      break;  // "R", "c", "n", "q", "y" and the rest: no answers, no effect
  }
}
