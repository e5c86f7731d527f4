// Absolute drawing on the cell screen; every routine clips to the 80 x 25 cells.
#include "screen/screen_draw.h"

#include <algorithm>

namespace {

// Writes characters and colour attributes into the cells of a CellScreen, addressed by column and
// row from 1. Clipping happens in one of two ways: single cells are tested by Inside, mostly
// through Put, while rectangle loops first cut their bounds with Clipped. The line routines read
// the characters already on the screen to pick joining ones, so a frame has to be drawn before the
// lines that meet it. Text with colour codes is first split into runs of one colour, which are
// then printed one after another.
constexpr int kCols = CellScreen::kColumns;
constexpr int kRows = CellScreen::kRows;

// Frame characters per look: top-left, top-right, bottom-left, bottom-right, horizontal,
// vertical.
struct FrameChars {
  // The values are code page 437 box characters, so they stay unsigned: all of them lie above 127.
  unsigned char tl, tr, bl, br, h, v;
};
constexpr FrameChars kSingle{218, 191, 192, 217, 196, 179};
constexpr FrameChars kDouble{201, 187, 200, 188, 205, 186};

bool Inside(int column, int row) {
  return column >= 1 && column <= kCols && row >= 1 && row <= kRows;
}

// Positions off the screen are dropped silently, which lets callers draw partly visible shapes
// without testing bounds. Just the low eight bits of the colour are kept.
void Put(CellScreen& screen, int column, int row, unsigned char ch, int colour) {
  if (!Inside(column, row)) return;
  screen.At(column, row) = Cell{ch, static_cast<uint8_t>(colour)};
}

// Edges are inclusive. A rectangle wholly off the screen comes out with left > right or top >
// bottom, so loops over it run zero times.
struct Clip {
  int left, top, right, bottom;
};
Clip Clipped(int left, int top, int right, int bottom) {
  return {std::max(left, 1), std::max(top, 1), std::min(right, kCols), std::min(bottom, kRows)};
}

// Tee characters that join a line to the frame it ends on, by the frame character met.
unsigned char LeftTee(unsigned char frame, bool doubleLine) {
  // The callers pass a vertical frame character, so whatever is not 186 (double) is 179 (single).
  // The tee keeps the frame's own weight and takes the line's weight for its arm: a single line on
  // a double frame gives 199.
  if (frame == 186) return doubleLine ? 204 : 199;
  return doubleLine ? 198 : 195;
}
unsigned char RightTee(unsigned char frame, bool doubleLine) {
  if (frame == 186) return doubleLine ? 185 : 182;
  return doubleLine ? 181 : 180;
}
unsigned char TopTee(unsigned char frame, bool doubleLine) {
  // The same scheme for horizontal frame characters: 205 is double, otherwise 196 is meant.
  if (frame == 205) return doubleLine ? 203 : 209;
  return doubleLine ? 210 : 194;
}
unsigned char BottomTee(unsigned char frame, bool doubleLine) {
  if (frame == 205) return doubleLine ? 202 : 207;
  return doubleLine ? 208 : 193;
}
// Straight pieces alone count; corners, tees and crosses do not, so a line drawn over one of those
// replaces it with the plain line character.
bool IsHorizontalFrame(unsigned char ch) {
  return ch == 196 || ch == 205;
}
bool IsVerticalFrame(unsigned char ch) {
  return ch == 179 || ch == 186;
}

}  // namespace

FrameLook FrameLookOf(int frameStyle) {
  // Tested before the modulo, because 23 % 16 is 7 and would come out as a single line.
  if (frameStyle == 23) return FrameLook::kNone;
  // Removes the base: 18 and 50 both leave 2 and are double, while 48 leaves 0 and is single.
  int offset = frameStyle >= 16 ? frameStyle % 16 : frameStyle;
  if (offset == 2) return FrameLook::kDouble;
  return FrameLook::kSingle;
}

void ScreenPrint(CellScreen& screen, int column, int row, int colour, std::string_view text) {
  for (unsigned char ch : text) {
    // The wrap waits for the next character, so text that ends exactly in column 80 does not move
    // on to another row.
    if (column > kCols) {
      column = 1;
      ++row;
    }
    if (row > kRows) return;
    Put(screen, column, row, ch, colour);
    ++column;
  }
}

// The result has at least one run, even for empty text. With colour 7, "A\s1FB\qC" gives A in 7, B
// in 31 and C in 7.
std::vector<ColourRun> FormattedRuns(std::string_view text, int colour) {
  auto hex = [](char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  std::vector<ColourRun> runs{ColourRun{"", colour}};
  auto start = [&](int c) {
    // A run without text just takes the new colour, so codes that follow each other leave no empty
    // runs between them. A code at the very end can still leave one.
    if (runs.back().text.empty())
      runs.back().colour = c;
    else
      runs.push_back(ColourRun{"", c});
  };
  for (size_t i = 0; i < text.size(); ++i) {
    // The length is tested before the digits are read. A code that is cut short or has a bad digit
    // falls through and is kept as ordinary text.
    if (text[i] == '\\' && i + 3 < text.size() && text[i + 1] == 's' && hex(text[i + 2]) >= 0 &&
        hex(text[i + 3]) >= 0) {
      start(hex(text[i + 2]) * 16 + hex(text[i + 3]));
      // Three here and one from the loop step over the four characters of the code.
      i += 3;
    } else if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'q') {
      start(colour);
      i += 1;
    } else {
      runs.back().text += text[i];
    }
  }
  return runs;
}

void ScreenFormattedPrint(CellScreen& screen, int column, int row, int colour,
                          std::string_view text) {
  for (const ColourRun& run : FormattedRuns(text, colour)) {
    ScreenPrint(screen, column, row, run.colour, run.text);
    column += static_cast<int>(run.text.size());
  }
}

// Does not wrap, unlike ScreenPrint: characters off the screen are skipped but still use up a
// column, so text from column -1 shows from its third character.
void ScreenPrintKeepColour(CellScreen& screen, int column, int row, std::string_view text) {
  for (unsigned char ch : text) {
    if (Inside(column, row)) screen.At(column, row).ch = ch;
    ++column;
  }
}

void ScreenFill(CellScreen& screen, int left, int top, int right, int bottom, unsigned char ch,
                int colour) {
  Clip c = Clipped(left, top, right, bottom);
  for (int r = c.top; r <= c.bottom; ++r)
    for (int col = c.left; col <= c.right; ++col) Put(screen, col, r, ch, colour);
}

void ScreenBlank(CellScreen& screen, int left, int top, int right, int bottom, int colour) {
  ScreenFill(screen, left, top, right, bottom, ' ', colour);
}

void ScreenRecolour(CellScreen& screen, int left, int top, int right, int bottom, int colour) {
  Clip c = Clipped(left, top, right, bottom);
  for (int r = c.top; r <= c.bottom; ++r)
    for (int col = c.left; col <= c.right; ++col)
      screen.At(col, r).attr = static_cast<uint8_t>(colour);
}

void ScreenInvert(CellScreen& screen, int left, int top, int right, int bottom) {
  Clip c = Clipped(left, top, right, bottom);
  for (int r = c.top; r <= c.bottom; ++r)
    for (int col = c.left; col <= c.right; ++col) {
      Cell& cell = screen.At(col, r);
      // Swapping the two halves twice restores the attribute, so a second call on the same
      // rectangle undoes the first: 0x1E becomes 0xE1 and then 0x1E again.
      cell.attr = static_cast<uint8_t>(InvertedColour(cell.attr));
    }
}

void ScreenFrame(CellScreen& screen, int left, int top, int right, int bottom, int frameStyle,
                 int colour) {
  FrameLook look = FrameLookOf(frameStyle);
  if (look == FrameLook::kNone) return;
  const FrameChars& f = look == FrameLook::kDouble ? kDouble : kSingle;
  // Cells are clipped one by one in Put instead of cutting the rectangle first; otherwise a frame
  // reaching past the screen would get its edge drawn along the screen border.
  for (int c = left + 1; c < right; ++c) {
    Put(screen, c, top, f.h, colour);
    Put(screen, c, bottom, f.h, colour);
  }
  for (int r = top + 1; r < bottom; ++r) {
    Put(screen, left, r, f.v, colour);
    Put(screen, right, r, f.v, colour);
  }
  Put(screen, left, top, f.tl, colour);
  Put(screen, right, top, f.tr, colour);
  Put(screen, left, bottom, f.bl, colour);
  Put(screen, right, bottom, f.br, colour);
}

void ScreenHorizontalLine(CellScreen& screen, int column, int lastColumn, int row, int frameStyle,
                          int colour) {
  // A style without a frame (23) still draws a line here, a single one.
  bool dbl = FrameLookOf(frameStyle) == FrameLook::kDouble;
  unsigned char h = dbl ? 205 : 196;
  for (int c = column; c <= lastColumn; ++c) {
    if (!Inside(c, row)) continue;
    // Has to be read before the cell is overwritten, since it decides the joining character. A
    // single line between two double verticals gives 199, then 196 in between, then 182; a
    // vertical met on the way becomes a cross.
    unsigned char there = screen.At(c, row).ch;
    unsigned char ch = h;
    if (IsVerticalFrame(there) && c == column)
      ch = LeftTee(there, dbl);
    else if (IsVerticalFrame(there) && c == lastColumn)
      ch = RightTee(there, dbl);
    else if (IsVerticalFrame(there))
      ch = dbl ? 206 : 197;
    Put(screen, c, row, ch, colour);
  }
}

void ScreenVerticalLine(CellScreen& screen, int column, int row, int lastRow, int frameStyle,
                        int colour) {
  bool dbl = FrameLookOf(frameStyle) == FrameLook::kDouble;
  unsigned char v = dbl ? 186 : 179;
  for (int r = row; r <= lastRow; ++r) {
    if (!Inside(column, r)) continue;
    unsigned char there = screen.At(column, r).ch;
    unsigned char ch = v;
    // The start is tested before the end, so a line of one cell on a horizontal frame gets the top
    // tee.
    if (IsHorizontalFrame(there) && r == row)
      ch = TopTee(there, dbl);
    else if (IsHorizontalFrame(there) && r == lastRow)
      ch = BottomTee(there, dbl);
    else if (IsHorizontalFrame(there))
      ch = dbl ? 206 : 197;
    Put(screen, column, r, ch, colour);
  }
}

// Cells are stored row by row after clipping. Restoring walks the same order, so it needs the same
// rectangle for each cell to return to its place.
std::vector<Cell> ScreenSaveRect(const CellScreen& screen, int left, int top, int right,
                                 int bottom) {
  Clip c = Clipped(left, top, right, bottom);
  std::vector<Cell> saved;
  for (int r = c.top; r <= c.bottom; ++r)
    for (int col = c.left; col <= c.right; ++col) saved.push_back(screen.At(col, r));
  return saved;
}

void ScreenRestoreRect(CellScreen& screen, int left, int top, int right, int bottom,
                       const std::vector<Cell>& saved) {
  Clip c = Clipped(left, top, right, bottom);
  // If fewer cells were saved than the rectangle holds, the remaining ones stay as they are.
  size_t i = 0;
  for (int r = c.top; r <= c.bottom; ++r)
    for (int col = c.left; col <= c.right; ++col)
      if (i < saved.size()) screen.At(col, r) = saved[i++];
}
