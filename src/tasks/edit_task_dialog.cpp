// The Edit Task dialog: the Task's programmer type is in force while it is open; its field
// actions, the checks of the data file and device entries, and saving into currentTask.
#include "tasks/edit_task_dialog.h"

#include "catalogue/select_device_dialog.h"
#include "screen/boxes.h"
#include "screen/dialog.h"
#include "screen/file_name_check.h"
#include "screen/file_selection.h"
#include "screen/keys.h"
#include "screen/mouse_services.h"
#include "screen/toolkit.h"
#include "screen/window_stack.h"
#include "session/help_items.h"
#include "session/session.h"
#include "settings/option_dialogs.h"
#include "tasks/edit_task_layout.h"
#include "tasks/more_task_parameters.h"
#include "tasks/task_programmer_type.h"
#include "text/text_helpers.h"
#include "transfer/formats.h"

namespace {

constexpr int kAltM = 0x3200;
constexpr int kDisplayWidth = 25;

// Everything one run of the dialog keeps between its drawings.
struct EditRun {
  EditTaskWorking w;
  SessionTypeState remembered;
  std::string taskName;
  EditTaskLayout l;
  int checkedField = 0;  // the field the last check ran for
  bool redraw = false;
  int focusAfterRedraw = 0;
};

int FirstBlankDevice(Session& session, const EditTaskLayout& l) {
  for (int field : l.devices)
    if (EntryValue(session, field).empty()) return field;
  return l.devices[0];
}

// A bad data file name is blanked and the user put into the entry; false refuses saving.
bool CheckDataFile(Session& session, const EditRun& run) {
  if (run.w.source != TaskDataSource::kDiskFile || run.l.fileOrCommand == 0) return true;
  std::string name = EntryValue(session, run.l.fileOrCommand);
  if (name.empty()) return true;  // the file is asked for when the Task is loaded
  if (ValidateFileName(session, name, "", false, true)) {
    if (static_cast<int>(name.size()) <= kTaskDataSourceWidth)
      SetFieldText(session, run.l.fileOrCommand, name);
    return true;
  }
  SetFieldText(session, run.l.fileOrCommand, "");
  SetCurrentField(session, run.l.fileOrCommand);
  return false;
}

bool CheckDevices(Session& session, const EditRun& run) {
  DeviceEntries entries;
  for (int k = 0; k < kTaskDeviceEntries; ++k) entries[k] = EntryValue(session, run.l.devices[k]);
  const DeviceEntryCheck check =
      CheckDeviceEntries(entries, session.capabilities.algorithmFlag != kFalse);
  for (int k = 0; k < kTaskDeviceEntries; ++k)
    SetFieldText(session, run.l.devices[k], check.entries[k]);
  if (check.illegal) {
    session.run.helpItem = help::kTaskDevices;
    ErrorBox(session, "Not a legal device or device wildcard");
  }
  const bool onDevice = RoleOf(run.l, CurrentField(session)).kind == EditField::kDevice;
  if (check.illegal || (check.moved && onDevice))
    SetCurrentField(session, FirstBlankDevice(session, run.l));
  return !check.illegal;
}

// The checks of the data file, then of the device entries; false refuses saving.
bool CheckFields(Session& session, EditRun& run) {
  const bool good = CheckDataFile(session, run) && CheckDevices(session, run);
  run.checkedField = CurrentField(session);
  return good;
}

void ChooseDevice(Session& session, EditRun& run, int field) {
  std::string name = EntryValue(session, field);
  std::string code;
  int16_t variant = 0;
  if (SelectDeviceDialog(session, SelectMode::kTaskEntry, name, name, code, variant) != 0) return;
  SetFieldText(session, field, name);
  (void)CheckFields(session, run);
}

// A chosen file longer than the Task holds is refused, never cut.
void ChooseDataFile(Session& session, const EditRun& run) {
  std::string chosen;
  if (SelectFile(session, EntryValue(session, run.l.fileOrCommand), "*.*", "", "Data File", false,
                 "", chosen) != 0)
    return;
  if (static_cast<int>(chosen.size()) > kTaskDataSourceWidth) {
    ErrorBox(session, "Data file path longer than 64 characters");
    return;
  }
  SetFieldText(session, run.l.fileOrCommand, chosen);
}

void ChooseType(Session& session, EditRun& run) {
  int16_t type = run.w.programmerType;
  ProgrammerTypeDialog(session, true, type);
  if (type == run.w.programmerType) return;
  ReadEditTask(session, run.l, run.w);
  run.w.programmerType = UseTaskProgrammerType(session, run.remembered, type) ? type : 0;
  run.redraw = true;
  run.focusAfterRedraw = run.l.programmerType;
}

// The field shows the new choice with its code in two digits.
void ChooseFormat(Session& session, EditRun& run) {
  (void)SelectFormat(session, run.w.ioFormat);
  FieldAt(session, run.l.ioFormat).label =
      FitText(FormatLabel(session, run.w.ioFormat, true), kDisplayWidth);
  DrawField(session, run.l.ioFormat);
}

void RunMore(Session& session, EditRun& run) {
  SetCurrentField(session, run.l.more);
  if (MoreTaskParameters(session)) run.remembered.statusSumcheck = session.run.statusSumcheck;
}

// The field whose marker was clicked, 0 when none.
int MarkerClicked(Session& session, const EditRun& run, const DialogEvent& ev) {
  if (ev.byMouse || (session.screen.mouse.buttons & 1) == 0) return 0;
  std::vector<int> marked(run.l.devices.begin(), run.l.devices.end());
  if (run.w.source == TaskDataSource::kDiskFile) marked.push_back(run.l.fileOrCommand);
  marked.push_back(run.l.programmerType);
  marked.push_back(run.l.ioFormat);
  for (int field : marked) {
    if (field == 0) continue;
    const int column = MarkerColumn(session, field);
    if (ClickInWindowZone(session, session.screen.windowDepth, FieldAt(session, field).row, column,
                          column))
      return field;
  }
  return 0;
}

// F2, a click on the field or on its marker: the list of a device, file, type or format.
bool OpensList(const DialogEvent& ev, int markerField) {
  return ev.key == kF2 || markerField == ev.field || (ev.byMouse && ev.action == 1);
}

// The lists behind the fields, and Enter in a device entry; kDefault when nothing was done.
DialogStep FieldAction(Session& session, EditRun& run, const DialogEvent& ev, int marker) {
  const FieldRole role = RoleOf(run.l, ev.field);
  const bool f2 = ev.key == kF2 || marker == ev.field;
  switch (role.kind) {
    case EditField::kDevice:
      if (f2) {
        ChooseDevice(session, run, ev.field);
        return DialogStep::kHandled;
      }
      if (ev.key != kEnter) return DialogStep::kDefault;
      SetCurrentField(session, role.index + 1 < kTaskDeviceEntries
                                   ? run.l.devices[role.index + 1]
                                   : run.l.sources[static_cast<int>(run.w.source)]);
      return DialogStep::kHandled;
    case EditField::kFile:
      if (!f2 || run.w.source != TaskDataSource::kDiskFile) return DialogStep::kDefault;
      ChooseDataFile(session, run);
      return DialogStep::kHandled;
    case EditField::kType:
      if (!OpensList(ev, marker)) return DialogStep::kDefault;
      ChooseType(session, run);
      return run.redraw ? DialogStep::kCancel : DialogStep::kHandled;
    case EditField::kFormat:
      if (!OpensList(ev, marker)) return DialogStep::kDefault;
      ChooseFormat(session, run);
      return DialogStep::kHandled;
    default:
      return DialogStep::kDefault;
  }
}

// Space or a click on a box, with Program and Verify kept in step; arrows move in the grid.
DialogStep GridAction(Session& session, EditRun& run, const DialogEvent& ev, FieldRole role) {
  const int key = ev.key;
  if (key == kUp || key == kDown || key == kLeft || key == kRight) {
    const int p = (role.index + (key == kRight) - (key == kLeft) + kTaskProcesses) % kTaskProcesses;
    const int r = (role.row + (key == kDown) - (key == kUp) + kGridRows) % kGridRows;
    SetCurrentField(session, run.l.grid[p][r]);
    return DialogStep::kHandled;
  }
  if (ev.action != 1 || key == kEnter) return DialogStep::kDefault;
  ReadEditTask(session, run.l, run.w);
  SetGridBox(run.w.grid, role.index, role.row, run.w.grid[role.index][role.row]);
  for (int p = 0; p < kTaskProcesses; ++p)
    for (int r = 0; r < kGridRows; ++r) SetFieldState(session, run.l.grid[p][r], run.w.grid[p][r]);
  (void)CheckFields(session, run);
  return DialogStep::kHandled;
}

DialogStep SourceAction(Session& session, EditRun& run, const FieldRole& role) {
  if (role.index == static_cast<int>(run.w.source)) return DialogStep::kDefault;
  ReadEditTask(session, run.l, run.w);
  run.w.source = static_cast<TaskDataSource>(role.index);
  run.w.fileOrCommand.clear();
  run.redraw = true;
  run.focusAfterRedraw = run.l.sources[role.index];
  return DialogStep::kCancel;
}

DialogStep OnEvent(Session& session, EditRun& run, const DialogEvent& ev) {
  const int marker = MarkerClicked(session, run, ev);
  if (marker != 0 && marker != ev.field) SetCurrentField(session, marker);
  const DialogEvent event{marker != 0 ? marker : ev.field, ev.action, ev.key, ev.keyUsed,
                          ev.byMouse};
  const FieldRole role = RoleOf(run.l, event.field);
  if (event.key == kEsc || (role.kind == EditField::kCancel && event.action == 1))
    return DialogStep::kCancel;
  // The checks of the move put the user into a field to mend: nothing else happens now.
  if (marker == 0 && CurrentField(session) != ev.field) return DialogStep::kHandled;
  if (event.key == kAltM || (role.kind == EditField::kMore && event.action == 1)) {
    RunMore(session, run);
    return DialogStep::kHandled;
  }
  if (role.kind == EditField::kSource && event.action == 1 && event.key != kEnter)
    return SourceAction(session, run, role);
  if (role.kind == EditField::kGrid) {
    const DialogStep step = GridAction(session, run, event, role);
    if (step != DialogStep::kDefault) return step;
  }
  const DialogStep step = FieldAction(session, run, event, marker);
  if (step != DialogStep::kDefault) return step;
  const bool save = (role.kind == EditField::kSave && event.action == 1) ||
                    (event.key == kEnter && role.kind != EditField::kDevice);
  if (save) return CheckFields(session, run) ? DialogStep::kAccept : DialogStep::kHandled;
  return event.key == kEnter ? DialogStep::kHandled : DialogStep::kDefault;
}

// Runs the dialog until it is saved (true) or left.
bool RunEditTask(Session& session, EditRun& run) {
  while (true) {
    Dialog dialog;
    run.l = BuildEditTask(session, dialog, run.taskName, run.w);
    if (run.focusAfterRedraw != 0) SetCurrentField(session, run.focusAfterRedraw);
    run.focusAfterRedraw = 0;
    run.redraw = false;
    run.checkedField = CurrentField(session);
    dialog.onEvent = [&run](Session& s, const DialogEvent& ev) { return OnEvent(s, run, ev); };
    // The checks run once for every move of the focus, before the user types in the new field.
    dialog.validate = [&run](Session& s, int) {
      if (CurrentField(s) != run.checkedField) (void)CheckFields(s, run);
      return true;
    };
    const int status = RunDialogLoop(session, dialog);
    const bool redraw = run.redraw;
    if (!redraw) ReadEditTask(session, run.l, run.w);
    CloseDialog(session, dialog);
    if (redraw) continue;
    return status == 0;
  }
}

}  // namespace

bool EditTaskDialog(Session& session) {
  TaskRecord& task = session.tasks.currentTask;
  EditRun run;
  run.w = WorkingCopyOf(task);
  run.taskName = Trim(task.taskName);
  run.remembered = RememberSessionType(session);
  if (!UseTaskProgrammerType(session, run.remembered, run.w.programmerType))
    run.w.programmerType = 0;
  session.run.ioError = kFalse;
  SaveScreen(session);
  bool saved = false;
  if (session.run.ioError == kFalse) saved = RunEditTask(session, run);
  RestoreScreen(session);
  if (saved) SaveWorkingCopy(run.w, task);
  RestoreSessionType(session, run.remembered);
  return !saved;
}
