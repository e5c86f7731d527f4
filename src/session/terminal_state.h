// The terminal's state while the screen is a VT100 terminal on a port: the display, the bytes
// taken from the port and not yet shown, and when the screen and the keys were last looked at;
// and how child programs (the DOS shell, an external terminal program) are started.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "platform/child_process.h"
#include "session/vt100_state.h"

struct TerminalState {
  VtState vt{};
  std::string received;  // read from the port in one go, handed out a byte at a time
  size_t receivedAt = 0;
  double lastPresent = 0;  // monotonic seconds
  double lastKeyLook = 0;

  // Runs a child program on the terminal (host path, terminal descriptor). The program puts
  // in RunChildProgram, tests their fakes; left empty, no child can be started.
  std::function<ChildRun(const std::string& hostPath, int terminalFd)> runChild;
};
