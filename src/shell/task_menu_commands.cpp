// The Tasks menu: the Task commands, and what a changed programmer type or a loaded Task asks
// of the main screen.
#include "shell/task_menu_commands.h"

#include "operations/process_devices.h"
#include "session/session.h"
#include "settings/status_window.h"
#include "shell/main_screen.h"
#include "shell/menu_tables.h"
#include "tasks/task_commands.h"

namespace {
constexpr int kImportCommand = 8;
}

void TaskMenuCommand(Session& session, int command) {
  int16_t type = session.options.programmerType;
  bool load = command == kTaskCommandLoad;
  if (load) BeginMenuCommand(session, kTasksMenu);
  bool loaded = false;
  if (command == kImportCommand) {
    ImportTaskDialog(session);
  } else {
    loaded = RunTaskCommand(session, command);
  }
  if (session.options.programmerType != type) {
    if (!load) BeginMenuCommand(session, kTasksMenu);
    session.shell.redrawMenus = kTrue;
    DrawSystemPicture(session, false);
  }
  if (load && loaded && !session.run.currentTaskName.empty()) {
    ProcessDevices(session, kChoiceSelected);
  }
}
