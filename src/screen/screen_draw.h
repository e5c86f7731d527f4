// Drawing on the cell screen at absolute positions (column 1..80, row 1..25): print, fill,
// blank, invert, frame and save/restore of rectangles. Knows nothing of windows.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/cell_screen.h"

// The desktop behind every window: a shaded fill, white on blue.
inline constexpr int kDesktopColour = 23;
inline constexpr unsigned char kDesktopFill = 177;

// The frame drawn for a toolkit frame style code: 0, 1 and the +0/+1 offsets of the bases
// 16 and 48 are single lines, the +2 offsets double lines, 23 (full-screen windows) none.
enum class FrameLook { kNone, kSingle, kDouble };
FrameLook FrameLookOf(int frameStyle);

// Prints from the position on, wrapping at column 80 to the next row; stops after row 25.
void ScreenPrint(CellScreen& screen, int column, int row, int colour, std::string_view text);
// A text with the toolkit's colour codes ("\s" + two hex digits switches colour, "\q" goes
// back to the given colour) as runs of one colour each.
struct ColourRun {
  std::string text;
  int colour = 0;
};
std::vector<ColourRun> FormattedRuns(std::string_view text, int colour);
// Formatted print at an absolute position.
void ScreenFormattedPrint(CellScreen& screen, int column, int row, int colour,
                          std::string_view text);
// Prints the characters only, keeping the colours that are there.
void ScreenPrintKeepColour(CellScreen& screen, int column, int row, std::string_view text);
void ScreenFill(CellScreen& screen, int left, int top, int right, int bottom, unsigned char ch,
                int colour);
void ScreenBlank(CellScreen& screen, int left, int top, int right, int bottom, int colour);
void ScreenRecolour(CellScreen& screen, int left, int top, int right, int bottom, int colour);
// Swaps foreground and background of every cell (press feedback, highlights).
void ScreenInvert(CellScreen& screen, int left, int top, int right, int bottom);
void ScreenFrame(CellScreen& screen, int left, int top, int right, int bottom, int frameStyle,
                 int colour);
// Lines that join the frame they meet with tee characters at both ends.
void ScreenHorizontalLine(CellScreen& screen, int column, int lastColumn, int row, int frameStyle,
                          int colour);
void ScreenVerticalLine(CellScreen& screen, int column, int row, int lastRow, int frameStyle,
                        int colour);

// Rectangles are clipped to the screen; restore expects the cells that save gave.
std::vector<Cell> ScreenSaveRect(const CellScreen& screen, int left, int top, int right,
                                 int bottom);
void ScreenRestoreRect(CellScreen& screen, int left, int top, int right, int bottom,
                       const std::vector<Cell>& saved);

// Attribute with foreground and background swapped.
constexpr int InvertedColour(int colour) {
  return ((colour & 0x0F) << 4) | ((colour >> 4) & 0x0F);
}
