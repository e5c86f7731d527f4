// The 80 x 25 text screen as data: one CP437 character and one attribute byte per cell.
#pragma once

#include <array>
#include <cstdint>

struct Cell {
  uint8_t ch = ' ';
  uint8_t attr = 7;
  bool operator==(const Cell&) const = default;
};

struct CellScreen {
  static constexpr int kColumns = 80;
  static constexpr int kRows = 25;

  std::array<Cell, kColumns * kRows> cells{};
  int cursorColumn = 1;  // 1-based screen position
  int cursorRow = 1;
  bool cursorVisible = false;

  // Positions count from 1; callers stay inside the screen.
  Cell& At(int column, int row) { return cells[(row - 1) * kColumns + (column - 1)]; }
  const Cell& At(int column, int row) const { return cells[(row - 1) * kColumns + (column - 1)]; }
};
