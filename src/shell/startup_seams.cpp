// The calls start-up makes into other subsystems, gathered in one place.
#include "shell/startup_seams.h"

#include "catalogue/device_queries.h"
#include "files/file_access.h"
#include "link/serial_ports.h"
#include "screen/boxes.h"
#include "screen/display.h"
#include "screen/file_name_check.h"
#include "screen/keys.h"
#include "screen/toolkit.h"
#include "session/session.h"

void BuildOtherStartupTables(Session& session) {
  (void)session;
}

// Option number and value, in the order the toolkit is set up.
struct ToolkitOptionValue {
  ToolkitOptionId option;
  int value;
};
// The start-up values, in the order they are set; the last four are the characters "(", ")",
// "[" and "]" that frame option fields and check boxes.
constexpr ToolkitOptionValue kToolkitOptions[] = {
    {ToolkitOptionId::kMouseCursor, 1},     {ToolkitOptionId::kMenuKey, 1},
    {ToolkitOptionId::kFillCharacter, 32},  {ToolkitOptionId::kShadowCharacter, 32},
    {ToolkitOptionId::kShadowColour, 7},    {ToolkitOptionId::kFillCharacter, 32},
    {ToolkitOptionId::kOptionMarkLeft, 40}, {ToolkitOptionId::kOptionMarkRight, 41},
    {ToolkitOptionId::kCheckMarkLeft, 91},  {ToolkitOptionId::kCheckMarkRight, 93}};

void InitialiseToolkit(Session& session) {
  for (const ToolkitOptionValue& o : kToolkitOptions) SetToolkitOption(session, o.option, o.value);
  SetNavigationKey(session, 9, kInsert);
}

void InitialiseSerialPorts(Session& session) {
  InitSerialPorts(session);
}

void ApplyColours(Session& session) {
  ApplyDisplayColours(session);
}

bool LookUpStoredDevice(Session& session, const std::string& name, std::string& code) {
  const FoundDevice device = LookUpDevice(session, name);
  if (device.name.empty()) return false;
  code = device.code;
  return true;
}

void ShutDownSerialKit(Session& session) {
  ShutDownSerialPorts(session);
}

// Seam: the Task operations load and run the command-line Task here once they exist. The
// task database named on the command line is checked already.
void RunCommandLineTask(Session& session) {
  std::string file = session.run.commandLineTaskFile;
  if (!file.empty()) {
    if (!ValidateFileName(session, file, ".tsk", false, true)) return;
    bool quiet = session.run.ioErrorsQuiet;
    session.run.ioErrorsQuiet = kTrue;
    bool exists = FileExists(session, file);
    session.run.ioErrorsQuiet = AsFlag(quiet);
    if (!exists) {
      session.run.helpItem = 551;
      ErrorBox(session, "Task file not found");
      return;
    }
    session.options.taskDatabaseFile = file;
  }
  MessageBox(session, "", "Running a Task is not available yet", "< OK >", 47, 47);
}

// Seam: Load Task and Process Devices run here once the Task operations exist.
void RunProductionLoop(Session& session) {
  MessageBox(session, "", "Production mode is not available yet", "< OK >", 47, 47);
}
