// The Task file device check: a walk through the database in name order, each Task's type in
// force while its entries are looked up, replacements remembered per type, and a Task
// written back with its bytes as read but for the entries replaced.
#include "utilities/task_device_check.h"

#include <algorithm>

#include "catalogue/device_entry.h"
#include "catalogue/device_pattern.h"
#include "catalogue/device_queries.h"
#include "catalogue/select_device_dialog.h"
#include "link/protocol_keys.h"
#include "screen/boxes.h"
#include "screen/busy_indicator.h"
#include "screen/display.h"
#include "screen/status_line.h"
#include "screen/toolkit.h"
#include "screen/window_stack.h"
#include "session/help_items.h"
#include "session/session.h"
#include "tasks/task_database.h"
#include "tasks/task_programmer_type.h"
#include "tasks/task_record_codec.h"
#include "tasks/task_record_rules.h"
#include "text/text_helpers.h"

namespace {

constexpr int16_t kNotLoadedHelp = 9999;
constexpr int kWindowColour = 23;
constexpr int kTitleColour = 31;
constexpr int kBarWidth = 21;

struct CheckRun {
  SessionTypeState starting;
  std::vector<DeviceReplacement> memo;
  bool allFound = true;
  bool stopped = false;
};

bool Stopped(const Session& session) {
  return session.protocol.stopKeyPressed != kFalse || session.run.escPressed != kFalse;
}

// Entries the check leaves alone: patterns, family/pinout codes and the algorithm lists.
bool Checked(const std::string& entry) {
  return !entry.empty() && !PatternHasWildcard(entry) && entry.rfind("F/P", 0) != 0 &&
         entry != kExtendedAlgorithms && entry != kKeepCurrentAlgorithms;
}

// The Task's type in force, or the starting type back for a Task that keeps the session's.
void UseTypeOf(Session& session, CheckRun& run, int16_t taskType) {
  const int16_t current = session.options.programmerType;
  const bool change = (taskType != 0 && taskType != current) ||
                      (taskType == 0 && current != run.starting.programmerType);
  if (!change) return;
  const bool applied = UseTaskProgrammerType(session, run.starting, taskType);
  if (!applied || session.run.deviceListsPresent == kFalse) {
    if (applied) (void)UseTaskProgrammerType(session, run.starting, 0);
    run.allFound = false;
  }
  ShowPrompt(session, "Checking Task devices against programmer device list...");
}

const DeviceReplacement* Remembered(const CheckRun& run, const std::string& entry, int type) {
  for (const DeviceReplacement& r : run.memo)
    if (r.oldText == entry && r.programmerType == type) return &r;
  return nullptr;
}

// The replacement for an entry the catalogue does not hold; empty when the user chose none.
std::string Replacement(Session& session, CheckRun& run, const std::string& entry) {
  const int type = session.options.programmerType;
  if (const DeviceReplacement* r = Remembered(run, entry, type)) return r->newText;
  std::string name = entry;
  std::string code;
  int16_t variant = 0;
  if (SelectDeviceDialog(session, SelectMode::kReplaceInTask, entry, name, code, variant) != 0)
    return {};
  if (static_cast<int>(run.memo.size()) < kReplacementMemoSize)
    run.memo.push_back({entry, name, type});
  return name;
}

// Looks up the Task's entries and patches the replacements into its bytes; true when any
// entry was replaced.
bool CheckEntries(Session& session, CheckRun& run, const TaskRecord& task, TaskRecordBytes& bytes) {
  bool replaced = false;
  for (int k = 0; k < kTaskDeviceEntries; ++k) {
    const std::string entry = Trim(task.deviceNames[static_cast<std::size_t>(k)]);
    if (!Checked(entry) || !LookUpDevice(session, entry).name.empty()) continue;
    const std::string replacement = Replacement(session, run, entry);
    if (replacement.empty()) {
      run.allFound = false;
      if (ConfirmBox(session, "", "Device not changed.  Continue?", "< OK >", "< Cancel >", 79, 71,
                     1) != 1)
        session.protocol.stopKeyPressed = kTrue;
      break;
    }
    const std::string field = PadRight(replacement, kTaskDeviceNameWidth);
    std::copy(field.begin(), field.end(),
              bytes.begin() + kTaskDeviceNamesOffset + k * kTaskDeviceNameWidth);
    replaced = true;
  }
  return replaced;
}

// Writes the Task back and opens the database again at its position; false ends the walk.
bool WriteBack(Session& session, const std::string& name, const TaskRecordBytes& bytes,
               int& position) {
  if (WriteTask(session, name, bytes) != TaskWrite::kWritten) return false;
  if (!OpenTaskDatabase(session)) return false;
  int found = position;
  if (FindTask(session, name, found)) position = found;
  return true;
}

// One Task: false when the walk must end.
bool CheckTask(Session& session, CheckRun& run, int& position) {
  TaskRecordBytes bytes{};
  if (!ReadTaskBytes(session, position, bytes)) return false;
  TaskRecord task = DecodeTaskRecord(bytes);
  const std::string name = Trim(task.taskName);
  CleanTaskRecord(session, task);  // a type the clean-up would reset counts as none
  UseTypeOf(session, run, task.programmerTypeIndex);
  if (session.run.deviceListsPresent == kFalse) return true;
  if (!CheckEntries(session, run, task, bytes)) return true;
  if (WriteBack(session, name, bytes, position)) return true;
  run.allFound = false;
  return false;
}

void OpenCheckWindow(Session& session) {
  OpenCenteredWindow(session, 27, 6, kWindowColour, false);
  WindowTitle(session, "Task Device Check", kTitleColour);
  ProgressBar(session, true, WindowRow(session, 1), WindowColumn(session, 2), kBarWidth, 0,
              session.tasks.taskCount, kTitleColour);
  ShowPrompt(session, "Checking Task devices against Chipmate device list...");
  ResetStopKeys(session);
  session.run.escPressed = kFalse;
}

void Report(Session& session, const CheckRun& run) {
  if (!run.stopped && run.allFound) {
    Beep(session, 2);
    MessageBox(session, "", "All devices in TASK file found in programmer list", "< OK >", 47, 47);
    return;
  }
  session.run.helpItem = help::kDeviceMismatches;
  ErrorBox(session, "Device mismatches may still exist");
}

}  // namespace

void CheckTaskDevices(Session& session) {
  if (session.run.deviceListsPresent == kFalse) {
    session.run.helpItem = kNotLoadedHelp;
    ErrorBox(session, "Device information not loaded- can't check TASK file");
    return;
  }
  if (!OpenTaskDatabase(session)) return;
  if (session.tasks.taskCount == 0) {
    session.run.helpItem = help::kFileNotFound;
    ErrorBox(session, "TASK file not found");
    CloseTaskDatabase(session);
    return;
  }
  CheckRun run;
  run.starting = RememberSessionType(session);
  OpenCheckWindow(session);
  for (int position = 1; position <= session.tasks.taskCount; ++position) {
    if (!CheckTask(session, run, position)) {
      run.stopped = true;
      break;
    }
    ProgressBar(session, false, WindowRow(session, 1), WindowColumn(session, 2), kBarWidth,
                position, session.tasks.taskCount, kTitleColour);
    PollKeyboard(session);
    if (Stopped(session)) {
      run.stopped = true;
      break;
    }
  }
  RestoreSessionType(session, run.starting);
  Report(session, run);
  CloseWindow(session);
  CloseTaskDatabase(session);
}
