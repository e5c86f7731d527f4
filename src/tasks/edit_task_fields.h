// The values the Edit Task dialog works on while it is open, how they come from the Task and
// go back into it, and the rules for device entries and the process grid.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "session/task_record.h"
#include "tasks/task_data_source.h"

// Rows of the process grid, in the order the dialog shows them.
enum GridOperation { kGridBlankCheck, kGridIllegalBit, kGridProgram, kGridVerify, kGridRows };
using ProcessGrid = std::array<std::array<bool, kGridRows>, kTaskProcesses>;  // [process][row]
using DeviceEntries = std::array<std::string, kTaskDeviceEntries>;

struct EditTaskWorking {
  std::string description;
  DeviceEntries devices;
  TaskDataSource source = TaskDataSource::kNone;
  std::string fileOrCommand;  // data file path or host command
  ProcessGrid grid{};
  int16_t programmerType = 0;
  int16_t ioFormat = 91;
};

[[nodiscard]] EditTaskWorking WorkingCopyOf(const TaskRecord& task);
// Description, devices, data source, the four operations of each process (processCount the
// last process with any, at least 1), format and type; label flags stay as they are.
void SaveWorkingCopy(const EditTaskWorking& working, TaskRecord& task);
[[nodiscard]] std::string StoredDataSource(TaskDataSource source, const std::string& text);

// Switching Program on also switches Verify on; switching Verify off also Program off.
void SetGridBox(ProcessGrid& grid, int process, int row, bool on);

struct DeviceEntryCheck {
  DeviceEntries entries;
  bool illegal = false;  // an entry was blanked
  bool moved = false;    // closing the gaps moved an entry up
};
// Trimmed, "FP " written "F/P ", blanks reduced to one; a single word is illegal (blanked)
// unless it is an algorithm list keyword the programmer offers; then the blank entries go to
// the end.
[[nodiscard]] DeviceEntryCheck CheckDeviceEntries(const DeviceEntries& entries,
                                                  bool variantsOffered);
