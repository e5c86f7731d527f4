// The terminal commands, each followed by a quarter-second pause so the programmer or host
// has settled before the menu takes keys again.
#include "shell/terminal_commands.h"

#include "link/external_program.h"
#include "link/terminal_session.h"
#include "operations/programmer_setup.h"
#include "screen/timers.h"
#include "session/session.h"
#include "shell/main_screen.h"

namespace {

constexpr int kSettleTimer = 6;
constexpr double kSettleSeconds = 0.25;

void Settle(Session& session) {
  Delay(session, kSettleTimer, kSettleSeconds);
}

}  // namespace

void ProgrammerInterfaceCommand(Session& session) {
  if (RunTerminal(session, kTerminalInterface, kTerminalOnProgrammerPort, SendProgrammerSetup)) {
    // The operator may have changed the RAM through the programmer's own menus.
    session.run.statusSumcheck = "?";
    session.run.statusDataSource = "?";
    session.run.currentTaskName.clear();
  }
  Settle(session);
}

void Vt100HostPortCommand(Session& session) {
  (void)RunTerminal(session, kTerminalPlain, kTerminalOnHostPort, nullptr);
  Settle(session);
}

void Vt100ProgrammerPortCommand(Session& session) {
  (void)RunTerminal(session, kTerminalPlain, kTerminalOnProgrammerPort, nullptr);
  Settle(session);
}

void ExternalTerminalCommand(Session& session) {
  (void)RunExternalProgram(session, false);
}

void DosShellCommand(Session& session) {
  BeginMenuCommand(session, session.shell.commandMenu);
  (void)RunExternalProgram(session, true);
}
