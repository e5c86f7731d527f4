// Load Task: programmer type, process, device, parameters, then the data from its source.
#include "tasks/load_task.h"

#include <vector>

#include "catalogue/choose_task_device.h"
#include "catalogue/type_files.h"
#include "link/contact.h"
#include "operations/master_load.h"
#include "screen/boxes.h"
#include "screen/display.h"
#include "screen/file_selection.h"
#include "screen/input_dialogs.h"
#include "session/help_items.h"
#include "session/session.h"
#include "settings/process_name.h"
#include "settings/programmer_type_table.h"
#include "settings/status_window.h"
#include "tasks/task_data_source.h"
#include "tasks/task_database.h"
#include "tasks/task_record_rules.h"
#include "text/text_helpers.h"
#include "transfer/formats.h"
#include "transfer/host_download.h"
#include "transfer/load_finish.h"
#include "transfer/load_from_file.h"

namespace {

// Sets the session up from a stored Task in a fixed order: programmer type, process, device,
// settings, contact with the programmer, then the data. LoadTask reads and cleans the record in
// session.tasks.currentTask, and ApplyTask takes it through the steps, stopping where one fails or
// is abandoned. The result is currentTaskName: cleared at the start, and set by TaskLoaded once
// the data is in or no operation needs any. Earlier steps are not undone, so a Task given up at
// the device list may already have switched the programmer type.
void InformationBox(Session& session, const std::string& text) {
  MessageBox(session, "", text, "< OK >", 47, 47);
}

// For the two cases where no data transfer follows: a Task with no operation selected, and one
// whose data source is none.
void SetupComplete(Session& session) {
  Beep(session, 2);
  session.run.helpItem = help::kTaskSetupComplete;
  InformationBox(session, "Task setup complete");
}

// A Task naming another programmer type switches to it, or back when the switch fails; in
// production mode the operator is told which programmer to connect.
void SwitchToTaskType(Session& session, int16_t type) {
  int16_t previous = session.options.programmerType;
  // Type 0 names no programmer, so the present one stays. Leaving here also skips the production
  // mode message.
  if (type == 0 || type == previous) return;
  session.options.programmerType = type;
  if (ApplyProgrammerTypeAndFiles(session) != 0) {
    session.options.programmerType = previous;
    (void)ApplyProgrammerTypeAndFiles(session);
  } else {
    session.run.programmerContacted = kFalse;  // another programmer answers now
  }
  // The message takes the type from the options, not from the argument, so after a failed switch
  // it names the previous programmer.
  if (session.run.productionMode == kFalse) return;
  InformationBox(session, "Ensure that the " +
                              ProgrammerTypeName(session.tables, session.options.programmerType) +
                              " is connected");
}

// Copies the chosen process over process 1; false when the user leaves the list.
bool ChooseProcess(Session& session, TaskRecord& task) {
  // The count comes from the stored record, so it is capped at the size of the arrays. With 0 or 1
  // processes there is nothing to choose and the first is used as it stands.
  int count = std::min<int>(task.processCount, kTaskProcesses);
  if (count <= 1) return true;
  std::vector<std::string> lines;
  for (int k = 0; k < count; ++k) lines.push_back(TaskProcessDescription(task, k, true));
  ListChoice choice =
      ListDialog(session, "Choose a Process for Task " + Quote(task.taskName), 3,
                 session.screen.dialogColour, session.screen.listColour, "", lines, {}, 1);
  if (choice.status != 0) return false;
  // The list counts from 1 and the arrays from 0: the third line gives k = 2, and element 2 of
  // each array is copied to element 0. The change is made in memory only.
  int k = choice.index - 1;
  // A flag array left out of this list would keep the first process's setting beside the chosen
  // one's others.
  for (ProcessFlags* flags :
       {&task.processContinuity, &task.processIllegalBitCheck, &task.processBlankCheck,
        &task.processProgram, &task.processVerify, &task.processLabel}) {
    (*flags)[0] = (*flags)[k];
  }
  return true;
}

// True means that loading may go on, also when no device is needed. Continuity and label alone do
// not call for a device.
bool ChooseDevice(Session& session, const TaskRecord& task) {
  bool operations = task.processIllegalBitCheck[0] || task.processBlankCheck[0] ||
                    task.processProgram[0] || task.processVerify[0];
  if (!operations) return true;
  if (session.run.deviceListsPresent == kFalse) {
    session.run.helpItem = help::kDeviceInformationNotAvailable;
    ErrorBox(session, "Device information not loaded- can't perform Tasks");
    return false;
  }
  return ChooseTaskDevice(session, task.deviceNames, task.taskName) == 0;
}

// Abandoned is kept apart from failed: ApplyTask marks the data and sumcheck as unknown after a
// failure, but leaves the status alone when the user gives up the file selection.
enum class DataLoad { kLoaded, kFailed, kAbandoned };

// Only a disk file is remembered in lastDataFile; the other sources clear it, so that an earlier
// file's name does not stay beside data from elsewhere.
DataLoad LoadData(Session& session, const TaskRecord& task) {
  DecodedDataSource source = DecodeDataSource(task.dataSource);
  switch (source.kind) {
    case TaskDataSource::kNone:
      session.options.lastDataFile.clear();
      session.run.statusDataSource = "None";
      SetupComplete(session);
      return DataLoad::kLoaded;
    case TaskDataSource::kMasterDevice:
      session.options.lastDataFile.clear();
      return LoadRamFromMaster(session, true, task.dataSumcheck) == kMasterLoaded
                 ? DataLoad::kLoaded
                 : DataLoad::kFailed;
    case TaskDataSource::kHostDownload:
      session.options.hostCommand = source.text;
      session.options.lastDataFile.clear();
      return HostDownload(session, true, false, task.dataSumcheck) == kLoadOk ? DataLoad::kLoaded
                                                                              : DataLoad::kFailed;
    case TaskDataSource::kTerminalHost: {
      session.options.hostCommand = source.text;
      session.options.lastDataFile.clear();
      // The database is closed while the terminal session runs and opened again afterwards, as
      // LoadTask closes it at the end.
      CloseTaskDatabase(session);
      bool loaded = HostDownload(session, true, true, task.dataSumcheck) == kLoadOk;
      (void)OpenTaskDatabase(session);
      return loaded ? DataLoad::kLoaded : DataLoad::kFailed;
    }
    case TaskDataSource::kDiskFile:
      break;
  }
  std::string path = source.text;
  // A Task may leave its file open: an empty path asks for one at each load, and no choice
  // abandons the load.
  if (path.empty()) {
    std::string chosen;
    if (SelectFile(session, "", "*.*", "", "Data File", false, "", chosen) != 0 || chosen.empty()) {
      return DataLoad::kAbandoned;
    }
    path = chosen;
  }
  bool loaded = LoadRamFromFile(session, true, path, task.dataSumcheck) == kLoadOk;
  // Remembered even when the load failed.
  session.options.lastDataFile = path;
  return loaded ? DataLoad::kLoaded : DataLoad::kFailed;
}

void TaskLoaded(Session& session, const std::string& name) {
  session.run.currentTaskName = name;
  session.run.pendingMessage.clear();
}

// Everything after reading the Task; an abandoned step leaves currentTaskName blank.
void ApplyTask(Session& session, TaskRecord& task) {
  SwitchToTaskType(session, task.programmerTypeIndex);
  if (!ChooseProcess(session, task)) return;
  if (!ChooseDevice(session, task)) return;
  SettingsRecord record = TaskSettingsRecord(task, session.options);
  // True means bad data. The check runs on a separate record before anything is applied, so the
  // session's parameters are untouched when it fails.
  if (ValidateSettingsRecord(record, false)) {
    session.run.helpItem = help::kBadDataInTaskRecord;
    ErrorBox(session, "Bad data in Task record");
    return;
  }
  if (!session.run.commandLineTask.empty()) ShowSystemStatus(session, 0, false);
  // Must come before AnyOperationSelected, which reads the session's parameters and would
  // otherwise judge the settings of the previous Task.
  ApplySettingsRecord(record, false, session.options, session.parameters);
  CheckSessionFormat(session);
  // With no operation selected, neither programmer nor data is needed: the Task counts as loaded,
  // with its data shown as unknown.
  if (!AnyOperationSelected(session.parameters)) {
    session.run.statusDataSource = "?";
    session.run.statusSumcheck = "?";
    TaskLoaded(session, task.taskName);
    SetupComplete(session);
    return;
  }
  ContactProgrammer(session, 0);
  if (session.run.programmerContacted == kFalse) return;
  DataLoad load = LoadData(session, task);
  if (load == DataLoad::kAbandoned) return;
  if (load == DataLoad::kLoaded) {
    TaskLoaded(session, task.taskName);
  } else {
    // The settings stay applied after a failed load, but what the RAM holds is no longer known,
    // and currentTaskName stays blank.
    session.run.statusDataSource = "?";
    session.run.statusSumcheck = "?";
  }
}

}  // namespace

void LoadTask(Session& session, const std::string& name) {
  // Cleared first, so that each early return below reads as "not loaded" to the caller.
  session.run.currentTaskName.clear();
  if (!OpenTaskDatabase(session)) return;
  int position = 1;
  if (!FindTask(session, name, position)) return;
  session.tasks.currentTaskIndex = static_cast<int16_t>(position);
  if (ReadTask(session, position)) {
    TaskRecord& task = session.tasks.currentTask;
    CleanTaskRecord(session, task);
    // Trimmed here because the name goes on into the list title and currentTaskName.
    task.taskName = Trim(task.taskName);
    ApplyTask(session, task);
  }
  CloseTaskDatabase(session);
}
