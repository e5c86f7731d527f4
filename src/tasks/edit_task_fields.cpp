// The Edit Task dialog's working values and their rules.
#include "tasks/edit_task_fields.h"

#include "catalogue/device_entry.h"
#include "text/text_helpers.h"

namespace {

constexpr int16_t kOn = -1;

bool On(int16_t flag) {
  return flag != 0;
}

}  // namespace

EditTaskWorking WorkingCopyOf(const TaskRecord& task) {
  EditTaskWorking w;
  w.description = Trim(task.description);
  for (int k = 0; k < kTaskDeviceEntries; ++k) w.devices[k] = Trim(task.deviceNames[k]);
  const DecodedDataSource source = DecodeDataSource(task.dataSource);
  w.source = source.kind;
  w.fileOrCommand = source.text;
  for (int p = 0; p < kTaskProcesses; ++p) {
    w.grid[p][kGridBlankCheck] = On(task.processBlankCheck[p]);
    w.grid[p][kGridIllegalBit] = On(task.processIllegalBitCheck[p]);
    w.grid[p][kGridProgram] = On(task.processProgram[p]);
    w.grid[p][kGridVerify] = On(task.processVerify[p]);
  }
  w.programmerType = task.programmerTypeIndex;
  w.ioFormat = task.ioFormat;
  return w;
}

std::string StoredDataSource(TaskDataSource source, const std::string& text) {
  if (source == TaskDataSource::kMasterDevice) return "Master device";
  return EncodeDataSource(source, Trim(text));
}

void SaveWorkingCopy(const EditTaskWorking& w, TaskRecord& task) {
  task.description = Trim(w.description);
  task.deviceNames = w.devices;
  task.dataSource = StoredDataSource(w.source, w.fileOrCommand);
  task.processCount = 1;
  for (int p = 0; p < kTaskProcesses; ++p) {
    const auto& row = w.grid[p];
    task.processBlankCheck[p] = row[kGridBlankCheck] ? kOn : 0;
    task.processIllegalBitCheck[p] = row[kGridIllegalBit] ? kOn : 0;
    task.processProgram[p] = row[kGridProgram] ? kOn : 0;
    task.processVerify[p] = row[kGridVerify] ? kOn : 0;
    for (bool box : row) {
      if (box) task.processCount = static_cast<int16_t>(p + 1);
    }
  }
  task.ioFormat = w.ioFormat;
  task.programmerTypeIndex = w.programmerType;
}

void SetGridBox(ProcessGrid& grid, int process, int row, bool on) {
  auto& boxes = grid[static_cast<std::size_t>(process)];
  boxes[static_cast<std::size_t>(row)] = on;
  if (row == kGridProgram && on) boxes[kGridVerify] = true;
  if (row == kGridVerify && !on) boxes[kGridProgram] = false;
}

DeviceEntryCheck CheckDeviceEntries(const DeviceEntries& entries, bool variantsOffered) {
  DeviceEntryCheck check;
  for (int k = 0; k < kTaskDeviceEntries; ++k) {
    std::string entry = Trim(entries[k]);
    if (entry.rfind("FP ", 0) == 0) entry = "F/P " + entry.substr(3);
    entry = ReplaceAll(entry, "  ", " ");
    const bool keyword = entry == kExtendedAlgorithms || entry == kKeepCurrentAlgorithms;
    if (!entry.empty() && entry.find(' ') == std::string::npos && !(keyword && variantsOffered)) {
      check.illegal = true;
      entry.clear();
    }
    check.entries[k] = entry;
  }
  check.moved = CompactList(check.entries, kTaskDeviceEntries, 0);
  return check;
}
