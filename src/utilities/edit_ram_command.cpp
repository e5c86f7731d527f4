// Which RAM editor a programmer type uses, and the sumcheck after an edit.
#include "utilities/edit_ram_command.h"

#include "link/protocol.h"
#include "link/terminal_session.h"
#include "operations/operation_sequence.h"
#include "operations/programmer_setup.h"
#include "operations/ram_operations.h"
#include "screen/status_line.h"
#include "session/session.h"
#include "utilities/ram_editor.h"

namespace {

bool Has(Flag flag) {
  return flag != kFalse;
}

bool RunEditorOfType(Session& session) {
  const ProgrammerCapabilities& c = session.capabilities;
  if (Has(c.programmerInterface)) {
    return RunTerminal(session, kTerminalRamEditor, kTerminalOnProgrammerPort, SendProgrammerSetup);
  }
  if (Has(c.memoryDevices)) return ViewEditRam(session).ramChanged;
  if (Has(c.ramEditor)) {
    return RunTerminal(session, kTerminalFrontPanel, kTerminalOnProgrammerPort,
                       SendProgrammerSetup);
  }
  return false;
}

}  // namespace

void EditRamCommand(Session& session) {
  if (!RunEditorOfType(session)) return;
  MarkRamUndetermined(session);
  if (session.run.programmerContacted == kFalse) return;
  ShowPrompt(session, "   Calculating RAM sumcheck...");
  if (SendProgrammerSetup(session, kSetupOther) == kExchangeOk) {
    (void)SendProcessSetup(session, false);
  }
}
