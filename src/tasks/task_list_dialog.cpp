// The task list dialog: fields, keys, mouse, scroll bar and the look-up of typed names.
#include "tasks/task_list_dialog.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "screen/boxes.h"
#include "screen/dialog.h"
#include "screen/file_name_check.h"
#include "screen/file_selection.h"
#include "screen/keys.h"
#include "screen/mouse_services.h"
#include "screen/prompts.h"
#include "screen/toolkit.h"
#include "session/help_items.h"
#include "session/session.h"
#include "tasks/task_database.h"
#include "text/text_helpers.h"

namespace {

// Lets the user pick a Task, type a name or change the database, and returns the name.
// TaskListDialog repeats RunOnce until the outcome is not a restart; RunOnce opens the database,
// loads the list, draws the fields and runs the dialog loop, whose events go to OnEvent. Handlers
// record their result in the shared ListState and return kCancel to end the loop, so the outcome,
// not the loop's result, tells what happened. Highlights count from 0 and Task positions from 1,
// and names[i - 1] belongs to position i.
constexpr int kDatabaseField = 1;
constexpr int kNameField = 2;
constexpr int kListField = 3;
constexpr int kOkField = 4;
constexpr int kExitField = 5;
constexpr int kListColumn = 2;
constexpr int kListRow = 6;  // the list's frame; rows 7..14 hold the Tasks
constexpr int kListWidth = 70;
constexpr int kBarColumn = kListColumn + kListWidth + 2;
// The rows between the two arrows: 8 list rows less 2.
constexpr int kTrackRows = 6;
constexpr int kHelpItem = help::kTasksMenu;
constexpr char kVerticalLine = '\xB3';
constexpr char kTrack = '\xB0';
constexpr char kThumb = '\xDB';
constexpr char kUpMark = '\x1E';
constexpr char kDownMark = '\x1F';

enum class Outcome { kChosen, kLeft, kRestart };

// names holds the trimmed names used for comparing and rows the lines shown, in the same order.
// chosen counts only when the outcome is kChosen.
struct ListState {
  bool newNameMode = false;
  bool opened = false;
  std::vector<std::string> names;
  std::vector<std::string> rows;
  std::string chosen;
  int shownChoice = 0;  // the highlight the name field was last put in step with
  Outcome outcome = Outcome::kLeft;
};

int Count(const ListState& list) {
  return static_cast<int>(list.names.size());
}

// Puts the highlight on a position (from 1), the row at the fourth line when the list moves.
void MoveListTo(Session& session, const ListState& list, int position) {
  if (list.names.empty()) return;
  Field& f = FieldAt(session, kListField);
  int index = std::clamp(position, 1, Count(list)) - 1;
  if (index < f.firstShown || index >= f.firstShown + kTaskListRows) {
    // With 30 Tasks and the top in view, position 20 is index 19, so the list starts at index 16
    // and the row is the fourth one. The clamp keeps the last page full.
    f.firstShown = std::clamp(index - 3, 0, std::max(0, Count(list) - kTaskListRows));
  }
  f.highlighted = index;
  DrawField(session, kListField);
}

void DrawScrollBar(Session& session, const ListState& list) {
  int colour = session.screen.listColour;
  // The column is blanked first, so a list too short for a bar leaves no old one on the screen.
  for (int row = 0; row < kTaskListRows; ++row) {
    WindowPrint(session, kBarColumn, kListRow + 1 + row, TopWindow(session).colour, " ");
  }
  if (Count(list) < 9) return;
  WindowPrint(session, kBarColumn, kListRow + 1, colour, std::string(1, kUpMark));
  WindowPrint(session, kBarColumn, kListRow + kTaskListRows, colour, std::string(1, kDownMark));
  int thumb = TaskListThumbRow(FieldChoice(session, kListField) + 1, Count(list));
  for (int track = 1; track <= kTrackRows; ++track) {
    WindowPrint(session, kBarColumn, kListRow + 1 + track, colour,
                std::string(1, track == thumb ? kThumb : kTrack));
  }
}

void KeepNameInStep(Session& session, const ListState& list) {
  // In new-name mode the field belongs to the user, and moving the highlight must not overwrite
  // what was typed.
  if (list.newNameMode || list.names.empty()) return;
  SetFieldText(session, kNameField, list.names[FieldChoice(session, kListField)]);
}

void BuildFields(Session& session, const ListState& list) {
  const int colour = TopWindow(session).colour;
  WindowClear(session);
  // The fields are added in the order of the field constants above, which is how the rest of the
  // code addresses them.
  CreateFieldTable(session, 5, kNameField);
  std::string path = FitText(session.options.taskDatabaseFile, 56);
  AddEntry(session, 2, 1, "Task Database:", 56, kEntryLower, "", TrimRight(path));
  std::string name = list.newNameMode || list.names.empty() ? "" : list.names[0];
  AddEntry(session, 2, 3, "Task:", 25, kEntryUpper, "", name);
  WindowPrint(session, kListColumn + 2, kListRow - 1, colour, "Task");
  WindowPrint(session, kListColumn + 30, kListRow - 1, colour, "Description");
  std::vector<std::string> rows = list.rows;
  // The two messages are rows without names. Code that picks a Task tests names, so a message
  // can't be chosen.
  if (!list.opened) rows.push_back(" Error opening database");
  if (list.opened && rows.empty()) rows.push_back(" Task database is empty");
  AddList(session, kListColumn, kListRow, kListWidth, kTaskListRows, rows, 0);
  AddOkButton(session, 24, 17, colour);
  AddPlainButton(session, 46, 17, "< Exit >", colour);
}

void ReadNames(Session& session, ListState& list) {
  list.names.clear();
  list.rows.clear();
  // A read error ends the loop, so the list can be shorter than taskCount; code working on the
  // list goes by Count instead.
  for (int i = 1; i <= session.tasks.taskCount && !session.run.ioError; ++i) {
    ReadTaskEntry(session, i);
    list.names.push_back(Trim(session.tasks.taskListName));
    list.rows.push_back(TaskListRow(session.tasks.taskListName, session.tasks.taskListDescription));
  }
}

// Enter or "< OK >" with the name typed: the name to return, or empty to stay.
std::string ResolveTypedName(Session& session, ListState& list, bool byEnter) {
  std::string key = NormalisedTaskName(EntryValue(session, kNameField));
  // Whether the new name is already taken is not checked here, and an empty key keeps the dialog
  // open.
  if (list.newNameMode) return key;
  if (list.names.empty()) {
    ErrorBox(session, "No Tasks in file");
    return "";
  }
  if (key.empty()) return "";
  int highlighted = FieldChoice(session, kListField);
  // The highlighted Task needs no look-up in the file.
  if (key == list.names[highlighted]) return key;
  int position = 1;
  bool found = FindTask(session, key, position);
  // Done for a miss as well, so the list shows the neighbourhood of the typed name while the name
  // field keeps its text.
  MoveListTo(session, list, position);
  if (found) return key;
  ErrorBox(session, byEnter ? "TASK not found" : "Task not found");
  SetCurrentField(session, kNameField);
  return "";
}

// Enter in the database field: a good new path becomes the database and the list restarts.
DialogStep ChangeDatabase(Session& session, ListState& list, std::string path) {
  if (!ValidateFileName(session, path, ".tsk", false, true) ||
      path == session.options.taskDatabaseFile) {
    SetFieldText(session, kDatabaseField, session.options.taskDatabaseFile);
    return DialogStep::kHandled;
  }
  // Must come before the path changes: closing an empty database deletes the file that the option
  // names. The highlight is not stored first, so the old database keeps the position it was opened
  // with.
  CloseTaskDatabase(session);
  session.options.taskDatabaseFile = path;
  list.outcome = Outcome::kRestart;
  return DialogStep::kCancel;
}

DialogStep PickDatabaseFile(Session& session, ListState& list) {
  std::string chosen;
  if (SelectFile(session, session.options.taskDatabaseFile, "*.tsk", ".tsk", "Task Database", false,
                 "", chosen) != 0 ||
      chosen.empty()) {
    return DialogStep::kHandled;
  }
  return ChangeDatabase(session, list, chosen);
}

// An empty name means the choice was not valid and the dialog stays.
DialogStep Choose(ListState& list, const std::string& name) {
  if (name.empty()) return DialogStep::kHandled;
  list.chosen = name;
  list.outcome = Outcome::kChosen;
  return DialogStep::kCancel;  // ends the loop; the outcome says why
}

// The arrow keys that move between fields.
int ArrowTarget(int field, int key) {
  struct Move {
    int from, key, to;
  };
  constexpr Move kMoves[] = {
      {kDatabaseField, kDown, kNameField}, {kNameField, kDown, kListField},
      {kNameField, kUp, kDatabaseField},   {kOkField, kUp, kListField},
      {kExitField, kUp, kListField},       {kOkField, kRight, kExitField},
      {kExitField, kLeft, kOkField},
  };
  for (const Move& move : kMoves) {
    if (move.from == field && move.key == key) return move.to;
  }
  return 0;
}

// A press on the scroll bar: arrows move one row, the track above or below the thumb a page,
// the thumb dragged jumps to where it is let go.
bool ScrollBarPress(Session& session, ListState& list) {
  // A false result passes the event on to the ordinary handling. Below 9 Tasks no bar is drawn, so
  // there is nothing to press.
  if (Count(list) < 9 || (session.screen.mouse.buttons & 1) == 0) return false;
  ScreenPosition origin = WindowOrigin(session, ToolkitWindowCount(session));
  ScreenPosition p = PointerCell(session);
  int row = p.row - origin.row - kListRow;  // 1 = up arrow, 2..7 track, 8 = down arrow
  if (p.column - origin.column != kBarColumn || row < 1 || row > kTaskListRows) return false;
  int position = FieldChoice(session, kListField) + 1;
  // Track row 1 lies under the up arrow, hence 1 more to compare with row.
  int thumb = TaskListThumbRow(position, Count(list)) + 1;
  if (row == 1) {
    position -= 1;
  } else if (row == kTaskListRows) {
    position += 1;
  } else if (row < thumb) {
    position -= kTaskListRows;
  } else if (row > thumb) {
    position += kTaskListRows;
  } else {
    MouseState m = session.screen.mouse;
    // Holds until the button is let go or a key is waiting; the screen is presented on each turn.
    while ((m.buttons & 1) && !session.console.KeyWaiting()) {
      session.console.Present(session.cells);
      session.console.WaitForInput(0.02, {});
      m = ReadMouse(session);
    }
    // Mouse rows are 8 units high and cells count from 1, so y values 0 to 7 are screen row 1.
    int released = m.y / 8 + 1 - origin.row - kListRow;
    int track = std::clamp(released, 2, kTaskListRows - 1);
    // The reverse of TaskListThumbRow. With 20 Tasks, a release on row 4 gives 2 * 20 / 5 + 1 = 9,
    // whose thumb is drawn on row 4 again. Row 7 would give 21, so the result is held to 20.
    position = std::min((track - 2) * Count(list) / 5 + 1, Count(list));
  }
  SetCurrentField(session, kListField);
  // Paging may pass either end, such as position 3 less 8; MoveListTo brings it back into the
  // list.
  MoveListTo(session, list, position);
  KeepNameInStep(session, list);
  return true;
}

DialogStep OnEvent(Session& session, ListState& list, const DialogEvent& ev) {
  if (ev.field == 0 && ScrollBarPress(session, list)) {
    DrawScrollBar(session, list);
    return DialogStep::kHandled;
  }
  // Limited to the list field so that a name being typed is not replaced while the user is
  // elsewhere.
  if (ev.field == kListField && FieldChoice(session, kListField) != list.shownChoice) {
    KeepNameInStep(session, list);
  }
  list.shownChoice = FieldChoice(session, kListField);
  DrawScrollBar(session, list);
  // An arrow the field has already used itself, as keyUsed tells, does not also change fields.
  if (int to = ArrowTarget(ev.field, ev.key); to != 0 && !ev.keyUsed) {
    SetCurrentField(session, to);
    return DialogStep::kHandled;
  }
  if (ev.field == kDatabaseField && ev.key == kF2) return PickDatabaseFile(session, list);
  if (ev.field == kDatabaseField && ev.byMouse && IsDoubleClick(session)) {
    return PickDatabaseFile(session, list);
  }
  if (ev.field == kDatabaseField && ev.key == kEnter) {
    return ChangeDatabase(session, list, EntryValue(session, kDatabaseField));
  }
  if (ev.field == kNameField && ev.key == kEnter) {
    return Choose(list, ResolveTypedName(session, list, true));
  }
  if (ev.field == kOkField && ev.action == 1) {
    return Choose(list, ResolveTypedName(session, list, false));
  }
  // Enter chooses at once, while the mouse needs a double click; a single click only highlights
  // the Task and copies its name.
  if (ev.field == kListField && !list.names.empty() &&
      ((ev.action == 1 && !ev.byMouse) ||
       (ev.byMouse && ev.action == 1 && IsDoubleClick(session)))) {
    return Choose(list, list.names[FieldChoice(session, kListField)]);
  }
  // Enter not claimed above is taken here so that the default handling does not act on it, for
  // example on a list that holds only a message.
  if (ev.key == kEnter) return DialogStep::kHandled;
  return DialogStep::kDefault;
}

std::string FieldPrompt(const ListState& list, int field) {
  switch (field) {
    case kDatabaseField:
      return "Enter filename or press F2 for file selection dialog box";
    case kNameField:
      return list.newNameMode ? "Enter new Task name" : "Enter Task name; Tab to select from list";
    case kListField:
      return "Use arrows to highlight; Enter to select; Tab for next item";
    default:
      return "";
  }
}

Outcome RunOnce(Session& session, ListState& list) {
  list.opened = OpenTaskDatabase(session);
  list.names.clear();
  list.rows.clear();
  if (list.opened) ReadNames(session, list);
  BuildFields(session, list);
  // BuildFields starts with the first Task; these calls bring the list and the name field to the
  // position stored in the database.
  MoveListTo(session, list, session.tasks.currentTaskIndex);
  KeepNameInStep(session, list);
  // Set before the loop, so that the first event is not mistaken for a move of the highlight.
  list.shownChoice = FieldChoice(session, kListField);
  DrawScrollBar(session, list);
  Dialog dialog;
  dialog.helpItem = kHelpItem;
  dialog.cancelField = kExitField;
  dialog.prompt = [&list](Session&, int field) { return FieldPrompt(list, field); };
  dialog.onEvent = [&list](Session& s, const DialogEvent& ev) { return OnEvent(s, list, ev); };
  // Leaving without a choice sets no outcome, so this value stands for it.
  list.outcome = Outcome::kLeft;
  (void)RunDialogLoop(session, dialog);
  HideCursor(session);
  // On a restart ChangeDatabase has already closed the old database. Otherwise the highlight is
  // stored before closing, because closing writes it into the header.
  if (list.opened && list.outcome != Outcome::kRestart) {
    if (!list.names.empty())
      session.tasks.currentTaskIndex = static_cast<int16_t>(FieldChoice(session, kListField) + 1);
    CloseTaskDatabase(session);
  }
  return list.outcome;
}

}  // namespace

// Gives the form of key that FindTask expects: "  load  rom " becomes "LOAD ROM".
std::string NormalisedTaskName(const std::string& typed) {
  return ReplaceAll(UpperCase(Trim(typed)), "  ", " ");
}

int TaskListThumbRow(int position, int count) {
  if (position <= 1) return 1;
  if (position >= count) return kTrackRows;
  // Position 10 of 20 gives 2.5 + 11 = 13.5, rounded to 14, so row 4. Halves round to the even
  // number by default, so adding 11 before rounding matters: 2.5 alone would become 2 and end on
  // row 3.
  double r = std::nearbyint(static_cast<double>(position) * 5.0 / count + 11.0);
  return std::clamp(static_cast<int>(r) - 10, 1, kTrackRows);
}

// The parts add up to the list's width: 1 + 25 + 3 + 40 + 1 = 70.
std::string TaskListRow(const std::string& name, const std::string& description) {
  return " " + PadRight(name, 25) + " " + kVerticalLine + " " + PadRight(description, 40) + " ";
}

// An empty result means the user left. The same ListState serves each round, so new-name mode
// outlasts a change of database.
std::string TaskListDialog(Session& session, const std::string& title, bool newNameMode) {
  WindowTitle(session, " " + title + " ");
  ListState list;
  list.newNameMode = newNameMode;
  for (;;) {
    Outcome outcome = RunOnce(session, list);
    if (outcome == Outcome::kRestart) continue;
    return outcome == Outcome::kChosen ? list.chosen : "";
  }
}
