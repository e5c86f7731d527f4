// Reads the terminfo entry through ncurses' low level, without starting curses itself.
#include "platform/terminal_caps.h"

#include <curses.h>
#include <term.h>

namespace {

std::string Text(const char* name) {
  const char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
  return value;
}

}  // namespace

TerminalCaps ReadTerminalCaps(int outputFd) {
  TerminalCaps caps;
  int error = 0;
  if (setupterm(nullptr, outputFd, &error) != OK) return caps;
  caps.known = true;
  caps.cursorAddressing = !Text("cup").empty();
  caps.colours = tigetnum("colors");
  caps.enterScreen = Text("smcup");
  caps.exitScreen = Text("rmcup");
  caps.ringBell = Text("bel");
  caps.lineDrawingPairs = Text("acsc");
  caps.enterLineDrawing = Text("smacs");
  caps.exitLineDrawing = Text("rmacs");
  caps.enableLineDrawing = Text("enacs");
  TERMINAL* loaded = cur_term;
  del_curterm(loaded);
  return caps;
}
