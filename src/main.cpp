// Chipmate: drives device programmers in their remote-control mode from a text-mode UI.
// For now a start-up screen on the real terminal, until the shell's start-up takes over.
#include <cstdio>
#include <string>

#include "platform/key_codes.h"
#include "platform/system_clock.h"
#include "platform/terminal_console.h"

namespace {

void Print(CellScreen& screen, int column, int row, const std::string& text, uint8_t attr) {
  for (char c : text) {
    if (column > CellScreen::kColumns) break;
    screen.At(column++, row) = Cell{static_cast<uint8_t>(c), attr};
  }
}

void Fill(CellScreen& screen, int top, int bottom, uint8_t ch, uint8_t attr) {
  for (int row = top; row <= bottom; ++row) {
    for (int column = 1; column <= CellScreen::kColumns; ++column) {
      screen.At(column, row) = Cell{ch, attr};
    }
  }
}

// A double-line frame from (left, top) to (right, bottom), blank inside.
void Frame(CellScreen& screen, int left, int top, int right, int bottom, uint8_t attr) {
  Fill(screen, 0, -1, ' ', attr);
  for (int row = top; row <= bottom; ++row) {
    for (int column = left; column <= right; ++column) {
      uint8_t ch = ' ';
      bool edgeRow = row == top || row == bottom;
      bool edgeColumn = column == left || column == right;
      if (edgeRow && edgeColumn) {
        ch = row == top ? (column == left ? 201 : 187) : (column == left ? 200 : 188);
      } else if (edgeRow) {
        ch = 205;
      } else if (edgeColumn) {
        ch = 186;
      }
      screen.At(column, row) = Cell{ch, attr};
    }
  }
}

void DrawStartScreen(CellScreen& screen) {
  Fill(screen, 2, 25, 177, 23);
  Fill(screen, 1, 1, ' ', 112);
  Print(screen, 34, 1, "Chipmate 6.10", 112);
  Fill(screen, 25, 25, ' ', 30);
  Print(screen, 2, 25, "Press Esc or Alt-X to exit", 30);
  Frame(screen, 20, 9, 60, 15, 113);
  Print(screen, 24, 11, "PC/Programmer Interface Software", 113);
  Print(screen, 34, 13, "Version 6.10", 113);
}

}  // namespace

int main() {
  SystemClock clock;
  TerminalConsole console(clock);
  if (console.Open() != TerminalOpenStatus::kOpened) {
    std::fprintf(stderr, "%s\n", console.OpenMessage().c_str());
    return 1;
  }
  CellScreen screen;
  DrawStartScreen(screen);
  while (true) {
    console.Present(screen);
    console.WaitForInput(3600, {});
    int key = console.ReadKey();
    if (key == keys::kEsc || key == keys::kAltX) break;
  }
  console.Close();
  return 0;
}
