// One drawing of the Edit Task dialog: the window, its labels and markers, and its fields
// numbered in tab order, for the working values as they stand.
#pragma once

#include <array>
#include <string>

#include "tasks/edit_task_fields.h"

struct Session;
struct Dialog;

inline constexpr int kDataSourceChoices = 5;

// Field numbers of one drawing (0 when the field is not shown).
struct EditTaskLayout {
  int description = 0;
  std::array<int, kTaskDeviceEntries> devices{};
  std::array<int, kDataSourceChoices> sources{};
  int fileOrCommand = 0;
  std::array<std::array<int, kGridRows>, kTaskProcesses> grid{};  // [process][row]
  int programmerType = 0;
  int ioFormat = 0;
  int more = 0;
  int save = 0;
  int cancel = 0;
};

// A field's place in the layout.
enum class EditField {
  kNone,
  kDescription,
  kDevice,
  kSource,
  kFile,
  kGrid,
  kType,
  kFormat,
  kMore,
  kSave,
  kCancel
};
struct FieldRole {
  EditField kind = EditField::kNone;
  int index = 0;  // device entry or data source choice; the grid's process
  int row = 0;    // the grid's row
};
[[nodiscard]] FieldRole RoleOf(const EditTaskLayout& layout, int field);

// Opens the window and defines the fields, with their help items, the option groups and the
// prompts, into the dialog.
[[nodiscard]] EditTaskLayout BuildEditTask(Session& session, Dialog& dialog,
                                           const std::string& taskName,
                                           const EditTaskWorking& working);
// The working values back from the fields shown.
void ReadEditTask(Session& session, const EditTaskLayout& layout, EditTaskWorking& working);
// The labels of the two display fields, fitted to their width.
[[nodiscard]] std::string TypeFieldText(Session& session, int16_t type);
[[nodiscard]] std::string FormatFieldText(Session& session, int16_t format);
// The window column of the marker right of a field.
[[nodiscard]] int MarkerColumn(Session& session, int field);
