// Where the terminal's cursor stands and what it draws with, and the shortest bytes that
// change either.
#pragma once

#include <cstdint>
#include <string>

// How the terminal draws the next cell: SGR colour codes (39 and 49 the terminal's own), bold
// and reverse video.
struct Rendition {
  int fg = 39;
  int bg = 49;
  bool bold = false;
  bool reverse = false;
  bool operator==(const Rendition&) const = default;
};

struct TerminalPen {
  bool renditionKnown = false;  // false: the next change sets every parameter afresh
  Rendition rendition;
  int column = 0;  // 1-based; 0 unknown
  int row = 0;     // 1-based; 0 unknown
  bool inLineDrawing = false;
};

void AppendNumber(std::string& out, int n);

// CSI n and the final byte, the count left out when it is one (as every counted sequence
// takes it): CUF "C", CUB "D", REP "b", ECH "X".
std::string CountedSequence(int n, char final);

// Appends the SGR sequence that takes the pen to `want`: only the parameters that differ, or
// a reset and the whole set when that is shorter or the pen's rendition is unknown.
void ChangeRendition(TerminalPen& pen, const Rendition& want, std::string& out);

// Appends the cheapest cursor movement to (column, row), of CR, LF, relative and absolute
// moves. Line feeds are sent only below rows holding our screen, so they never scroll it, and
// keep the column (the renderer resets new-line mode).
void MoveCursor(TerminalPen& pen, int column, int row, std::string& out);
