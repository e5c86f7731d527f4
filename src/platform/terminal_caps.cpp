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

// Whether the capability, given these parameters, comes out as exactly `expected`.
bool Formats(const char* name, const std::string& expected, int first, int second = 0) {
  const char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return false;
  const char* formatted = tiparm(value, first, second);
  return formatted != nullptr && expected == formatted;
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
  caps.repeatCharacter = Formats("rep", "x\x1b[11b", 'x', 12);
  caps.eraseCharacters = Formats("ech", "\x1b[12X", 12);
  caps.eraseLine = Text("el") == "\x1b[K";
  caps.backgroundErase = tigetflag("bce") > 0;
  TERMINAL* loaded = cur_term;
  del_curterm(loaded);
  return caps;
}
