// The calls start-up makes into other subsystems, gathered in one place.
#include "shell/startup_seams.h"

#include "catalogue/device_queries.h"
#include "files/file_access.h"
#include "link/serial_ports.h"
#include "operations/process_devices.h"
#include "screen/boxes.h"
#include "screen/display.h"
#include "screen/file_name_check.h"
#include "screen/keys.h"
#include "screen/toolkit.h"
#include "session/help_items.h"
#include "session/session.h"
#include "settings/status_window.h"
#include "tasks/load_task.h"
#include "tasks/task_commands.h"
#include "text/text_helpers.h"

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

namespace {

// 0 when devices were processed and all passed, 1 when one failed or the session ended on a
// programmer or port error, 2 when none was processed.
int ProcessingExitStatus(const Session& session) {
  if (session.run.deviceCount <= 0) return kExitNothingProcessed;
  int result = session.operations.lastSessionResult;
  if (result != kSessionNormalEnd && result != kSessionStopped) return kExitDeviceFailed;
  const auto& counts = session.operations.resultCounts;
  for (size_t category = 2; category < counts.size(); ++category) {
    if (counts[category] > 0) return kExitDeviceFailed;
  }
  return kExitAllPassed;
}

}  // namespace

void RunCommandLineTask(Session& session) {
  session.run.exitStatus = kExitNothingProcessed;
  std::string file = session.run.commandLineTaskFile;
  if (!file.empty()) {
    if (!ValidateFileName(session, file, ".tsk", false, true)) return;
    bool quiet = session.run.ioErrorsQuiet;
    session.run.ioErrorsQuiet = kTrue;
    bool exists = FileExists(session, file);
    session.run.ioErrorsQuiet = AsFlag(quiet);
    if (!exists) {
      session.run.helpItem = help::kFileNotFound;
      ErrorBox(session, "Task file not found");
      return;
    }
    session.options.taskDatabaseFile = file;
  }
  LoadTask(session, session.run.commandLineTask);
  if (session.run.currentTaskName.empty()) {
    session.run.helpItem = help::kUnableToLoadTask;
    ErrorBox(session, "Unable to load Task " + Quote(session.run.commandLineTask) +
                          "\r\rTask file: " + session.options.taskDatabaseFile);
    return;
  }
  ProcessDevices(session, kChoiceSelected);
  session.run.exitStatus = ProcessingExitStatus(session);
}

void RunProductionLoop(Session& session) {
  for (;;) {
    int16_t type = session.options.programmerType;
    if (!RunTaskCommand(session, kTaskCommandLoad)) return;
    if (session.options.programmerType != type) DrawSystemPicture(session, false);
    RefreshStatusWindow(session);
    if (!session.run.currentTaskName.empty()) ProcessDevices(session, kChoiceSelected);
    RefreshStatusWindow(session);
  }
}
