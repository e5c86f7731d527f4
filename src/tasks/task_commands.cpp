// Load, Edit, Add, Duplicate and Remove, each through the task list of the task screen.
#include "tasks/task_commands.h"

#include "screen/boxes.h"
#include "screen/busy_indicator.h"
#include "screen/file_selection.h"
#include "screen/input_dialogs.h"
#include "screen/toolkit.h"
#include "screen/window_stack.h"
#include "session/help_items.h"
#include "session/session.h"
#include "tasks/edit_task_dialog.h"
#include "tasks/load_task.h"
#include "tasks/task_database.h"
#include "tasks/task_list_dialog.h"
#include "tasks/task_record_codec.h"
#include "tasks/task_record_rules.h"
#include "text/text_helpers.h"

namespace {

// Carries out the commands picked from the task list. RunTaskCommand shows the list again and
// again, passing each chosen name to LoadTask, EditTask, AddTask or RemoveTask, which open the
// database themselves. The record being worked on is session.tasks.currentTask: dialogs change it
// in memory, and it reaches the file only when encoded and passed to WriteTask or InsertTask.
// AddTask also serves the import, and hands over to EditTask when the user agrees to edit a Task
// that already has the name.
struct CommandRow {
  int command;
  const char* title;
  bool newNameMode;
};
// Only Add takes a new name from the list. Duplicate picks an existing Task there, and AddTask
// asks for the new name.
constexpr CommandRow kCommands[] = {
    {kTaskCommandLoad, "Load Task", false},     {kTaskCommandEdit, "Edit Task", false},
    {kTaskCommandAdd, "Add Task", true},        {kTaskCommandDuplicate, "Duplicate Task", false},
    {kTaskCommandRemove, "Remove Task", false},
};

// A setting of blanks counts as no database. When the user is asked, currentTaskName is cleared
// even if no file is chosen.
bool ChooseDatabase(Session& session) {
  if (!Trim(session.options.taskDatabaseFile).empty()) return true;
  std::string chosen;
  if (SelectFile(session, "", "*.tsk", ".tsk", "Task Database", false, "", chosen) == 0) {
    session.options.taskDatabaseFile = chosen;
  }
  session.run.currentTaskName.clear();
  return !Trim(session.options.taskDatabaseFile).empty();
}

void OpenTaskScreen(Session& session) {
  OpenWindow(session, 1, 2, 80, 23, session.screen.frameStyleBase + 2, session.screen.dialogColour,
             false);
}

// A small window with a line of text while a change is written.
void OpenWaitWindow(Session& session, int width, const std::string& text) {
  OpenCenteredWindow(session, width, 5, session.screen.dialogColour, false);
  WindowPrint(session, 2, 1, session.screen.dialogColour, text);
  // Presented at once, because the caller goes straight on to the write.
  session.console.Present(session.cells);
}

}  // namespace

bool RunTaskCommand(Session& session, int command) {
  const CommandRow* row = nullptr;
  for (const CommandRow& r : kCommands) {
    if (r.command == command) row = &r;
  }
  // An unknown command number ends here, before a database is asked for or a window opened.
  if (row == nullptr || !ChooseDatabase(session)) return false;
  OpenTaskScreen(session);
  bool loaded = false;
  // Only an empty name or a successful load leaves the loop. LoadTask reports through
  // currentTaskName, so a blank one brings the list back for another try.
  for (;;) {
    std::string name = TaskListDialog(session, row->title, row->newNameMode);
    if (name.empty()) break;
    if (command == kTaskCommandLoad) {
      LoadTask(session, name);
      if (!session.run.currentTaskName.empty()) {
        loaded = true;
        break;
      }
    } else if (command == kTaskCommandEdit) {
      EditTask(session, name);
    } else if (command == kTaskCommandAdd || command == kTaskCommandDuplicate) {
      (void)AddTask(session, command == kTaskCommandDuplicate, name, true);
    } else {
      RemoveTask(session, name);
    }
  }
  CloseWindow(session);
  return loaded;
}

void EditTask(Session& session, const std::string& name) {
  if (!OpenTaskDatabase(session)) return;
  int position = 1;
  if (!FindTask(session, name, position)) return;
  session.tasks.currentTaskIndex = static_cast<int16_t>(position);
  if (!ReadTask(session, position)) return CloseTaskDatabase(session);
  CleanTaskRecord(session, session.tasks.currentTask);
  if (EditTaskDialog(session)) return;  // cancelled: nothing written
  // Only an accepted edit gets today's date.
  session.tasks.currentTask.dateStamp = TodayStamp(session);
  (void)WriteTask(session, name, EncodeTaskRecord(session.tasks.currentTask));
  CloseTaskDatabase(session);
}

// Three uses share this: Add edits a default record, Duplicate edits a copy of the named Task, and
// Import (edit false) writes currentTask as the caller left it. In each case the limit and the
// name are checked before the record is touched.
bool AddTask(Session& session, bool duplicate, const std::string& name, bool edit) {
  if (!OpenTaskDatabase(session)) return false;
  bool added = false;
  // Captures added by reference, so it returns the value at the time of the call: false on the
  // early exits, the outcome of the insert at the end.
  auto finish = [&session, &added] {
    CloseTaskDatabase(session);
    return added;
  };
  if (session.tasks.taskCount >= kMaxTasks) {
    session.run.helpItem = help::kTaskLimitExceeded;
    ErrorBox(session, "Task limit exceeded");
    return finish();
  }
  std::string newName = name;
  if (duplicate) {
    int colour = session.screen.dialogColour;
    TextInput input =
        InputTextBox(session, "Duplicate Task " + Quote(name), "Enter new Task name: ", colour,
                     colour, 0, 0, kTaskNameWidth, true, "", "");
    // Cancelling gives the same empty name as entering blanks, and both end at the next test.
    newName = input.status == 0 ? Trim(input.text) : "";
  }
  if (newName.empty()) return finish();
  int position = 1;
  if (session.tasks.taskCount > 0 && FindTask(session, newName, position)) {
    // Closed before EditTask, which opens the database itself. The result is false even after an
    // edit, because no Task was added.
    CloseTaskDatabase(session);
    if (!edit) {
      ErrorBox(session, "Task already exists");
    } else if (ConfirmBox(session, "", "Task already exists.  Edit it?", "< OK >", "< Cancel >", 79,
                          71, 1) == 1) {
      EditTask(session, newName);
    }
    return false;
  }
  TaskRecord& task = session.tasks.currentTask;
  if (edit) {
    if (duplicate) {
      // The original has to be looked up again, as position was last used in the search for the
      // new name.
      if (!FindTask(session, name, position) || !ReadTask(session, position)) return finish();
      CleanTaskRecord(session, task);
    } else {
      task = DefaultTaskRecord(session, newName);
    }
    task.taskName = newName;
    if (EditTaskDialog(session)) {
      ErrorBox(session, "New Task not created");
      return finish();
    }
  }
  // Needed for Import, which skips the block above and still holds the source's name in the
  // record.
  task.taskName = newName;
  OpenWaitWindow(session, 30, "Adding Task- please wait");
  added = InsertTask(session, EncodeTaskRecord(task)) == TaskWrite::kWritten;
  CloseWindow(session);
  return finish();
}

// The record is read first so that the question can show the stored name. Only answer 1 goes on to
// the removal.
void RemoveTask(Session& session, const std::string& name) {
  if (!OpenTaskDatabase(session)) return;
  int position = 1;
  if (!FindTask(session, name, position)) return;
  session.tasks.currentTaskIndex = static_cast<int16_t>(position);
  if (!ReadTask(session, position)) return CloseTaskDatabase(session);
  session.run.helpItem = help::kRemoveTask;
  std::string question =
      "Are you sure you want to remove " + Quote(Trim(session.tasks.currentTask.taskName)) + "?";
  if (ConfirmBox(session, "", question, "< OK >", "< Cancel >", 79, 71, 2) != 1) {
    return CloseTaskDatabase(session);
  }
  OpenWaitWindow(session, 35, "*  Removing Task- please wait");
  // The window position is turned into screen coordinates, which puts the indicator on the "*"
  // that starts the text.
  SetBusyIndicator(session, WindowColumn(session, 2), WindowRow(session, 1),
                   session.screen.dialogColour);
  (void)DeleteTask(session, name);
  // Taken off before its window closes.
  SetBusyIndicator(session, 0, 0, 0);
  CloseWindow(session);
  CloseTaskDatabase(session);
}
