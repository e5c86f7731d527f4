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
  // The ECMA-48 forms of these, and only those: the renderer writes them itself.
  bool repeatCharacter = false;  // rep as "c" CSI n-1 b
  bool eraseCharacters = false;  // ech as CSI n X
  bool eraseLine = false;        // el as CSI K
  bool backgroundErase = false;  // bce: erasing paints the current background colour
};

TerminalCaps ReadTerminalCaps(int outputFd);
