// A child program on the user's terminal, with the ports closed so it can open them itself.
#include "link/external_program.h"

#include <string>

#include "link/serial_ports.h"
#include "link/terminal_session.h"
#include "platform/child_process.h"
#include "platform/host_files.h"
#include "screen/boxes.h"
#include "screen/screen_draw.h"
#include "screen/window_stack.h"
#include "session/session.h"

namespace {

constexpr int kClearColour = 7;
constexpr int kLineColour = 10;
constexpr double kTooQuickSeconds = 1;
constexpr int kNotStarted = 9;

// The shell, or the terminal program as the drive map places it: the file itself, never a
// command line, so no character of its name can mean anything to a shell.
bool ChildPath(Session& session, bool dosShell, std::string& path) {
  if (dosShell) {
    path = UserShellPath();
    return true;
  }
  return ResolveDosName(session.files.drives, session.options.terminalProgram, path) == 0;
}

ChildRun StartChild(Session& session, bool dosShell) {
  std::string path;
  if (!ChildPath(session, dosShell, path) || !session.terminal.runChild) return ChildRun{};
  return session.terminal.runChild(path, session.console.TerminalFd());
}

void ShowPartingScreen(Session& session, bool dosShell) {
  ScreenBlank(session.cells, 1, 1, CellScreen::kColumns, CellScreen::kRows, kClearColour);
  ScreenPrint(
      session.cells, 1, 1, kLineColour,
      dosShell ? "Type EXIT to return to Chipmate..." : "Loading terminal emulation program...");
  session.cells.cursorColumn = 1;
  session.cells.cursorRow = 2;
  session.console.Present(session.cells);
  session.console.HandOverTerminal(session.cells);
}

}  // namespace

int RunExternalProgram(Session& session, bool dosShell) {
  if (!dosShell && session.options.terminalProgram.empty()) {
    (void)RunTerminal(session, kTerminalPlain, kTerminalOnProgrammerPort, nullptr);
    return 0;
  }
  ShutDownSerialPorts(session);
  session.run.ioErrorsQuiet = kTrue;
  SaveScreen(session);
  ShowPartingScreen(session, dosShell);

  const double started = session.clock.MonotonicSeconds();
  const ChildRun run = StartChild(session, dosShell);
  const bool tooQuick = session.clock.MonotonicSeconds() - started < kTooQuickSeconds;

  session.console.TakeBackTerminal();
  session.console.Present(session.cells);
  // A child that could not start is reported as that alone, not as a quick return too.
  if (run.started && tooQuick) ErrorBox(session, "DOS Shell failed~0565");
  RestoreScreen(session);
  session.console.Present(session.cells);
  int result = 0;
  if (!run.started) {
    ErrorBox(session, dosShell ? "Error executing DOS shell~0565"
                               : "Error loading terminal emulator program~0565");
    result = kNotStarted;
  }
  session.run.ioErrorsQuiet = kFalse;
  InitSerialPorts(session);
  session.run.programmerContacted = kFalse;
  return result;
}
