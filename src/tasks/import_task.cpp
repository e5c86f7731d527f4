// Import Task: a Task copied from one database into another, under a name of its own, with
// its date and every field as they are.
#include <array>

#include "screen/boxes.h"
#include "screen/dialog.h"
#include "screen/keys.h"
#include "screen/mouse_services.h"
#include "screen/prompts.h"
#include "screen/toolkit.h"
#include "screen/window_stack.h"
#include "session/help_items.h"
#include "session/session.h"
#include "tasks/task_commands.h"
#include "tasks/task_database.h"
#include "tasks/task_list_dialog.h"
#include "text/text_helpers.h"

namespace {

// Runs a dialog of four entries and copies one Task record between two database files. The session
// has a single database setting, options.taskDatabaseFile, so the source list and the copy each
// point it at another file for a while and then put it back. The record travels in
// session.tasks.currentTask: it is read from the source, and AddTask writes it to the destination
// under the new name. The field numbers follow the order in which ImportTaskDialog adds its
// entries, so the two must change together.
constexpr int kSourceField = 1;
constexpr int kSourceNameField = 2;
constexpr int kDestinationField = 3;
constexpr int kDestinationNameField = 4;
// Shared by the entry and the click test, so that the arrow and the zone answering for it stay on
// one row.
constexpr int kSourceNameRow = 4;
constexpr char kDownArrow = '\x19';
constexpr int kArrowColour = 10;

// The arrow goes in the column just past the last of the kTaskNameWidth characters;
// ClickOnNameMarker works out the same column.
int AddNameEntry(Session& session, int row, const std::string& text) {
  int field = AddEntry(session, 2, row, "", kTaskNameWidth, kEntryUpper, "", text);
  WindowPrint(session, EntryAreaColumn(FieldAt(session, field)) + kTaskNameWidth, row, kArrowColour,
              std::string(1, kDownArrow));
  return field;
}

// The source database's list, shown while the source stands in for the database.
void PickSourceTask(Session& session) {
  std::string source = EntryValue(session, kSourceField);
  if (source.empty()) return;
  // Put back after the list whether or not a name was picked, so the user's own choice of database
  // survives.
  std::string saved = session.options.taskDatabaseFile;
  session.options.taskDatabaseFile = source;
  OpenWindow(session, 1, 2, 80, 23, session.screen.frameStyleBase + 2, session.screen.dialogColour,
             false);
  std::string name = TaskListDialog(session, "Tasks from " + UpperCase(source), false);
  CloseWindow(session);
  session.options.taskDatabaseFile = saved;
  if (name.empty()) return;
  SetFieldText(session, kSourceNameField, name);
  // The picked name is also proposed for the destination, replacing what was typed there; the user
  // can still change it.
  SetFieldText(session, kDestinationNameField, name);
  DrawFields(session);
}

// Answers for the source name's arrow only. The zone is one column wide, hence the same column as
// its start and end.
bool ClickOnNameMarker(Session& session) {
  if ((session.screen.mouse.buttons & 1) == 0) return false;
  const Field& f = FieldAt(session, kSourceNameField);
  int column = EntryAreaColumn(f) + kTaskNameWidth;
  return ClickInWindowZone(session, session.screen.windowDepth, kSourceNameRow, column, column);
}

}  // namespace

void ImportTaskDialog(Session& session) {
  int colour = session.screen.dialogColour;
  OpenDialog(session, "Import Task", 71, 15, colour);
  WindowPrint(session, 2, 0, colour, "Source Database");
  AddFileNameEntry(session, 2, 1, "", 64, session.options.lastImportSource);
  WindowPrint(session, 2, 3, colour, "Task Name");
  AddNameEntry(session, kSourceNameRow, "");
  WindowPrint(session, 2, 6, colour, "Destination Database");
  AddFileNameEntry(session, 2, 7, "", 64, session.options.taskDatabaseFile);
  WindowPrint(session, 2, 9, colour, "Task Name");
  AddNameEntry(session, 10, "");
  Dialog dialog;
  dialog.okField = AddOkButton(session, 20, 12, colour);
  dialog.cancelField = AddPlainButton(session, 40, 12, "< Cancel >", colour);
  dialog.helpItem = help::kImportTask;
  for (auto [field, title] : {std::pair{kSourceField, "Source Database"},
                              std::pair{kDestinationField, "Destination Database"}}) {
    FileNameField file;
    file.field = field;
    file.pattern = "*.tsk";
    file.requiredExtension = ".tsk";
    file.title = title;
    dialog.fileFields.push_back(file);
  }
  dialog.onEvent = [](Session& s, const DialogEvent& ev) {
    if ((ev.field == kSourceNameField && ev.key == kF2) ||
        (ev.field == 0 && ClickOnNameMarker(s))) {
      PickSourceTask(s);
      return DialogStep::kHandled;
    }
    // With four entries and two buttons FieldCount is 6, so OK is field 5 and Cancel field 6.
    const int okField = FieldCount(s) - 1;
    // Tested before Enter, or Enter on Cancel would start the import.
    if (ev.field == okField + 1) return DialogStep::kDefault;  // "< Cancel >"
    bool accept = ev.key == kEnter || (ev.action == 1 && ev.field == okField);
    if (!accept) return DialogStep::kDefault;
    std::array<std::string, 4> values;
    // The first empty entry becomes the current field and nothing is imported until all four are
    // filled. Fields count from 1, so the destination database, field 3, goes to values[2].
    for (int field = kSourceField; field <= kDestinationNameField; ++field) {
      values[field - 1] = EntryValue(s, field);
      if (values[field - 1].empty()) {
        SetCurrentField(s, field);
        return DialogStep::kHandled;
      }
    }
    return ImportOneTask(s, values[0], values[1], values[2], values[3]) ? DialogStep::kCancel
                                                                        : DialogStep::kHandled;
  };
  (void)RunDialogLoop(session, dialog);
  CloseDialog(session, dialog);
}

bool ImportOneTask(Session& session, const std::string& source, const std::string& name,
                   const std::string& destination, const std::string& newName) {
  session.options.lastImportSource = source;
  std::string saved = session.options.taskDatabaseFile;
  session.options.taskDatabaseFile = source;
  bool imported = false;
  int position = 1;
  if (OpenTaskDatabase(session)) {
    if (!FindTask(session, name, position)) {
      ErrorBox(session, "Source Task not found");
      CloseTaskDatabase(session);
    } else {
      bool read = ReadTask(session, position);
      // The source must be closed before the setting changes, because AddTask opens whichever
      // database the setting names. The record stays in currentTask.
      CloseTaskDatabase(session);
      session.options.taskDatabaseFile = destination;
      // Without edit, AddTask changes only taskName in the record, so the date stamp and the other
      // fields are carried over.
      if (read && AddTask(session, false, newName, false)) {
        MessageBox(session, "", "Task Imported", "< OK >", 47, 47);
        imported = true;
      }
    }
  }
  // Reached on every path, so a failed import leaves the database setting as it was;
  // lastImportSource keeps the new source.
  session.options.taskDatabaseFile = saved;
  return imported;
}
