// What terminfo says about the terminal named by TERM, kept apart because the terminfo
// header defines macros (lines, columns, bell) that would clash with ordinary names.
#pragma once

#include <string>

struct TerminalCaps {
  bool known = false;  // TERM names a terminfo entry
  bool cursorAddressing = false;
  int colours = 0;
  std::string enterScreen;  // smcup: the alternate screen
  std::string exitScreen;   // rmcup
  std::string ringBell;
  std::string lineDrawingPairs;   // acsc
  std::string enterLineDrawing;   // smacs
  std::string exitLineDrawing;    // rmacs
  std::string enableLineDrawing;  // enacs: makes the line-drawing set reachable by smacs
};

TerminalCaps ReadTerminalCaps(int outputFd);
