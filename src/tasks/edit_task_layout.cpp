// The Edit Task window: description and devices on the left, above the data source and its
// file or command; the process grid, programmer type and I/O format on the right; the
// buttons below the divider.
#include "tasks/edit_task_layout.h"

#include "screen/dialog.h"
#include "screen/prompts.h"
#include "screen/toolkit.h"
#include "screen/window_stack.h"
#include "session/help_items.h"
#include "session/session.h"
#include "settings/programmer_type_table.h"
#include "text/text_helpers.h"
#include "transfer/formats.h"

namespace {

constexpr int kLeft = 2;
constexpr int kRight = 46;
constexpr int kDescriptionWidth = 40;
constexpr int kDeviceShown = 38;
constexpr int kPathWidth = 64;
constexpr int kDisplayWidth = 25;
constexpr int kGridColumn = 59;  // the first process's box; the others follow every 4 columns
constexpr int kButtonRow = 20;
constexpr int kMarkerColour = 23;
constexpr char kMarker = 25;  // down arrow
constexpr int kEntryColour = 10;

constexpr const char* kSourceLabels[kDataSourceChoices] = {"None", "PC Disk File", "Master Device",
                                                           "Host Download", "Terminal/Host"};
constexpr int kSourceColumn[kDataSourceChoices] = {4, 4, 4, 24, 24};
constexpr int kSourceRow[kDataSourceChoices] = {12, 13, 14, 12, 13};
constexpr const char* kGridLabels[kGridRows] = {"Blank Check", "Illegal Bit", "Program", "Verify"};

constexpr const char* kDevicePrompt = "Enter device name or wildcard or press F2 for list";
constexpr const char* kGridPrompt =
    "Use arrows to move pointer; Space to toggle; Tab for next item";

bool HasFileOrCommand(TaskDataSource source) {
  return source != TaskDataSource::kNone && source != TaskDataSource::kMasterDevice;
}

void Marker(Session& session, int column, int row) {
  WindowPrint(session, column, row, kMarkerColour, std::string(1, kMarker));
}

// A display field: a button showing the value, with the list marker after it.
int AddDisplayField(Session& session, int row, const std::string& text) {
  const int field = AddButton(session, kRight, row, text, kEntryColour, kEntryColour);
  Marker(session, kRight + kDisplayWidth, row);
  return field;
}

void DefineLeftFields(Session& session, EditTaskLayout& l, const EditTaskWorking& w,
                      std::vector<int>& help) {
  const int colour = session.screen.dialogColour;
  WindowPrint(session, kLeft, 1, colour, "Description");
  l.description =
      AddEntry(session, kLeft, 2, "", kDescriptionWidth, kEntryAsTyped, "", w.description);
  help.push_back(help::kTaskDescription);
  WindowPrint(session, kLeft, 4, colour, "Device(s)");
  for (int k = 0; k < kTaskDeviceEntries; ++k) {
    l.devices[k] = AddEntry(session, kLeft, 5 + k, NumberText(k + 1), kTaskDeviceNameWidth,
                            kEntryUpper, "", w.devices[k]);
    SetEntryShownWidth(session, l.devices[k], kDeviceShown);
    Marker(session, MarkerColumn(session, l.devices[k]), 5 + k);
    help.push_back(help::kTaskDevices);
  }
  WindowPrint(session, kLeft, 11, colour, "Data Source");
  for (int c = 0; c < kDataSourceChoices; ++c) {
    l.sources[c] = AddOption(session, kSourceColumn[c], kSourceRow[c], kSourceLabels[c],
                             static_cast<int>(w.source) == c, 1);
    help.push_back(help::kTaskDataSource);
  }
  if (!HasFileOrCommand(w.source)) return;
  const bool file = w.source == TaskDataSource::kDiskFile;
  WindowPrint(session, kLeft, 16, colour, file ? "Data File   " : "Host Command");
  l.fileOrCommand = AddEntry(session, kLeft, 17, "", kPathWidth, kEntryLower, "", w.fileOrCommand);
  if (file) Marker(session, MarkerColumn(session, l.fileOrCommand), 17);
  help.push_back(file ? help::kTaskDataFile : help::kHostCommand);
}

void DefineRightFields(Session& session, EditTaskLayout& l, const EditTaskWorking& w,
                       std::vector<int>& help) {
  const int colour = session.screen.dialogColour;
  WindowPrint(session, kRight, 4, colour, "Process(es)");
  WindowPrint(session, kGridColumn + 1, 4, colour, "1   2   3");
  for (int r = 0; r < kGridRows; ++r) {
    WindowPrint(session, kRight, 5 + r, colour, kGridLabels[r]);
    for (int p = 0; p < kTaskProcesses; ++p) {
      l.grid[p][r] = AddCheck(session, kGridColumn + 4 * p, 5 + r, "", w.grid[p][r]);
      help.push_back(help::kTaskProcesses);
    }
  }
  WindowPrint(session, kRight, 10, colour, "Programmer Type");
  l.programmerType = AddDisplayField(session, 11, TypeFieldText(session, w.programmerType));
  help.push_back(help::kTaskProgrammerType);
  if (!HasFileOrCommand(w.source)) return;
  WindowPrint(session, kRight, 13, colour, "I/O Format");
  l.ioFormat = AddDisplayField(session, 14, FormatFieldText(session, w.ioFormat));
  help.push_back(help::kIOFormat);
}

std::string Prompt(const EditTaskLayout& l, const TaskDataSource source, int field) {
  switch (RoleOf(l, field).kind) {
    case EditField::kDescription:
      return PROMPT_TEXT;
    case EditField::kDevice:
      return kDevicePrompt;
    case EditField::kSource:
      return PROMPT_OPTION;
    case EditField::kFile:
      return source == TaskDataSource::kDiskFile ? PROMPT_FILENAME : PROMPT_TEXT;
    case EditField::kGrid:
      return kGridPrompt;
    case EditField::kType:
    case EditField::kFormat:
      return PROMPT_F2LIST;
    case EditField::kMore:
      return "Press Enter for more parameters";
    case EditField::kSave:
      return "Press Enter to save Task; Tab for next item";
    case EditField::kCancel:
      return PROMPT_CANCEL;
    case EditField::kNone:
      break;
  }
  return {};
}

}  // namespace

FieldRole RoleOf(const EditTaskLayout& l, int field) {
  if (field == 0) return {};
  if (field == l.description) return {EditField::kDescription};
  for (int k = 0; k < kTaskDeviceEntries; ++k)
    if (field == l.devices[k]) return {EditField::kDevice, k};
  for (int c = 0; c < kDataSourceChoices; ++c)
    if (field == l.sources[c]) return {EditField::kSource, c};
  if (field == l.fileOrCommand) return {EditField::kFile};
  for (int p = 0; p < kTaskProcesses; ++p)
    for (int r = 0; r < kGridRows; ++r)
      if (field == l.grid[p][r]) return {EditField::kGrid, p, r};
  if (field == l.programmerType) return {EditField::kType};
  if (field == l.ioFormat) return {EditField::kFormat};
  if (field == l.more) return {EditField::kMore};
  if (field == l.save) return {EditField::kSave};
  if (field == l.cancel) return {EditField::kCancel};
  return {};
}

std::string TypeFieldText(Session& session, int16_t type) {
  return FitText(ProgrammerTypeName(session.tables, type), kDisplayWidth);
}

std::string FormatFieldText(Session& session, int16_t format) {
  return FitText(FormatLabel(session, format), kDisplayWidth);
}

int MarkerColumn(Session& session, int field) {
  const Field& f = FieldAt(session, field);
  if (f.kind == FieldKind::kButton) return f.column + static_cast<int>(f.label.size());
  return EntryAreaColumn(f) + EntryShownWidth(f);
}

EditTaskLayout BuildEditTask(Session& session, Dialog& dialog, const std::string& taskName,
                             const EditTaskWorking& w) {
  const int colour = session.screen.dialogColour;
  OpenWindow(session, 3, 1, 78, 23, session.screen.frameStyleBase + 2, colour, true);
  SetTextColour(session, colour);
  WindowTitle(session, "Edit Task \"" + taskName + "\"");
  SetEntryColour(session, kEntryColour);
  CreateFieldTable(session, 0, 1);
  EditTaskLayout l;
  std::vector<int>& help = dialog.fieldHelp;
  DefineLeftFields(session, l, w, help);
  DefineRightFields(session, l, w, help);
  l.more = AddPlainButton(session, 14, kButtonRow, "< More... >", colour);
  l.save = AddPlainButton(session, 32, kButtonRow, "< Save >", colour);
  l.cancel = AddPlainButton(session, 48, kButtonRow, "< Cancel >", colour);
  help.insert(help.end(), {help::kMoreTaskParameters, help::kSaveButton, help::kCancelButton});
  dialog.cancelField = l.cancel;
  AddOrderGroup(dialog, l.sources, true);
  std::vector<int> grid;
  for (int r = 0; r < kGridRows; ++r)
    for (int p = 0; p < kTaskProcesses; ++p) grid.push_back(l.grid[p][r]);
  AddOrderGroup(dialog, grid, false);
  dialog.prompt = [l, &w](Session&, int field) { return Prompt(l, w.source, field); };
  DrawFields(session);
  return l;
}

void ReadEditTask(Session& session, const EditTaskLayout& l, EditTaskWorking& w) {
  w.description = EntryValue(session, l.description);
  for (int k = 0; k < kTaskDeviceEntries; ++k) w.devices[k] = EntryValue(session, l.devices[k]);
  for (int c = 0; c < kDataSourceChoices; ++c)
    if (FieldState(session, l.sources[c])) w.source = static_cast<TaskDataSource>(c);
  if (l.fileOrCommand != 0) w.fileOrCommand = EntryValue(session, l.fileOrCommand);
  for (int p = 0; p < kTaskProcesses; ++p)
    for (int r = 0; r < kGridRows; ++r) w.grid[p][r] = FieldState(session, l.grid[p][r]);
}
