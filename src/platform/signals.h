// Puts the user's terminal back when a signal ends the program (SIGTERM, SIGHUP, a crash)
// or stops it (SIGTSTP), and passes window size changes and continuation to the console.
#pragma once

#include <termios.h>

#include <string>

struct TerminalRestore {
  int fd = -1;
  termios saved{};    // the user's settings
  termios raw{};      // ours, put back after a stop
  std::string leave;  // bytes that undo our modes (mouse, alternate screen, cursor)
  std::string enter;  // bytes that set them again after a stop
};

// Byte written to the wake descriptor for each event.
constexpr char kWakeResize = 'W';
constexpr char kWakeContinued = 'C';

// Installs the handlers; `wakeFd` is the write end of the console's wake pipe.
void InstallTerminalSignals(const TerminalRestore& restore, int wakeFd);
// Restores the terminal (once) and removes the handlers; also run at exit().
void RestoreTerminalNow();
// The terminal is gone (end of input, or input or output failing as on a hang-up): ends the
// program as SIGHUP does, even when SIGHUP is ignored (nohup, a supervisor), so it neither runs
// on unseen holding its ports nor saves its setup part way. Does not return.
[[noreturn]] void EndForLostTerminal();
