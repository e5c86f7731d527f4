// Opening, searching, reading and closing the task database.
#include "tasks/task_database.h"

#include <array>

#include "files/file_access.h"
#include "platform/file_error_codes.h"
#include "session/session.h"
#include "tasks/task_database_file.h"
#include "tasks/task_record_codec.h"
#include "text/text_helpers.h"

namespace {

// Keeps one task database open on file 3 and reads its Tasks by list position. OpenTaskDatabase
// fills the session's tasks state with the count, the position and the name index; the reads then
// turn a position into a block through taskIndex and seek to it. FindTask depends on that index
// being in name order. The reads belong between opening and closing, and a file failure shows in
// session.run.ioError beside the return values.
constexpr int kDb = kTaskDatabaseFileNumber;

// taskIndex keeps its old contents; the taskCount of 0 is what bars the reads from using them.
void ForgetDatabase(TasksState& tasks) {
  tasks.databaseOpen = false;
  tasks.databaseOnDisk = false;
  tasks.databaseWritable = false;
  tasks.taskCount = 0;
  tasks.currentTaskIndex = 1;
}

// Opens file 3 for reading and writing, or, when the file cannot be written, for reading.
bool OpenDatabaseFile(Session& session, const std::string& path) {
  {
    // Quiet because the second attempt may still succeed. The guard ends with this block, so an
    // error of the read-only open is shown.
    QuietFileErrors quiet(session);
    OpenFile(session, kDb, path, kModeReadWrite);
  }
  session.tasks.databaseWritable = session.run.ioError == kFalse;
  if (session.tasks.databaseWritable) return true;
  OpenFile(session, kDb, path, kModeReadBinary);
  return session.run.ioError == kFalse;
}

// The file is deleted only while it still holds no Task: another station may have added one
// since it was read.
void DeleteIfStillEmpty(Session& session, const std::string& path) {
  QuietFileErrors quiet(session);
  // Checked before the lock is taken, since taking it can create the file.
  if (!FileExists(session, path)) return;
  int lock = FreeFileNumber(session);
  OpenLockedFile(session, lock, path);
  if (session.run.ioError) return;
  TaskDatabaseLayout layout;
  bool empty = ReadTaskLayout(session, lock, layout) == LayoutRead::kValid && layout.count == 0;
  // Deleted while the lock is still held, so no Task can be added between the check and the
  // deletion.
  if (empty) DeleteFile(session, path);
  CloseFile(session, lock);
}

}  // namespace

bool OpenTaskDatabase(Session& session) {
  TasksState& tasks = session.tasks;
  {
    QuietFileErrors quiet(session);
    CloseFile(session, kDb);
  }
  ForgetDatabase(tasks);
  const std::string path = session.options.taskDatabaseFile;
  bool exists = FileExists(session, path);
  if (session.run.ioError) return false;
  if (!exists) {
    // With no file to read, file 3 stays closed and databaseOnDisk stays false, so closing later
    // deletes nothing.
    tasks.databaseOpen = true;
    return true;
  }
  if (!OpenDatabaseFile(session, path)) return false;
  TaskDatabaseLayout layout;
  LayoutRead read = ReadTaskLayout(session, kDb, layout);
  if (read != LayoutRead::kValid) {
    if (read == LayoutRead::kInvalid) ShowInvalidTaskDatabase(session);
    QuietFileErrors quiet(session);
    CloseFile(session, kDb);
    // An invalid layout raises no file error by itself, and the quiet close may have changed the
    // flag, so it is set here.
    session.run.ioError = kTrue;
    return false;
  }
  tasks.taskCount = layout.count;
  tasks.currentTaskIndex = layout.position;
  tasks.taskIndex = layout.index;
  tasks.databaseOpen = true;
  tasks.databaseOnDisk = true;
  return true;
}

void CloseTaskDatabase(Session& session) {
  TasksState& tasks = session.tasks;
  // A written change leaves databaseOpen false, so nothing below touches the new file.
  if (!tasks.databaseOpen) return;
  {
    QuietFileErrors quiet(session);
    if (tasks.taskCount > 0 && tasks.databaseWritable && IsFileOpen(session, kDb)) {
      // A shorter header leaves the tail of the old one behind: position 3 written over position
      // 10 gives "12 6.10 3 **", which still reads as 3 because the number ends at the first star.
      SeekFile(session, kDb, 1);
      WriteString(session, kDb, TaskHeaderText(tasks.taskCount, tasks.currentTaskIndex));
    }
    CloseFile(session, kDb);
    if (tasks.taskCount == 0 && tasks.databaseOnDisk) {
      DeleteIfStillEmpty(session, session.options.taskDatabaseFile);
    }
  }
  session.run.ioError = kFalse;
  tasks.databaseOpen = false;
}

void ReadTaskEntry(Session& session, int position) {
  TasksState& tasks = session.tasks;
  // Cleared first, so a bad position or a failed or short read gives blank texts, not those of the
  // Task read before.
  tasks.taskListName.clear();
  tasks.taskListDescription.clear();
  if (position < 1 || position > tasks.taskCount) return;
  std::array<uint8_t, kTaskListEntrySize> entry{};
  SeekFile(session, kDb, TaskBlockPosition(tasks.taskIndex[position]));
  int32_t got = ReadBlock(session, kDb, kTaskListEntrySize, entry);
  if (session.run.ioError || got < kTaskListEntrySize) return;
  TaskListEntry decoded = DecodeTaskListEntry(entry);
  tasks.taskListName = decoded.name;
  tasks.taskListDescription = decoded.description;
}

// With A, C and E on file, the key D probes positions 2 and 3 and ends false with position 3, near
// enough for a list to show. An empty database gives false and position 1.
bool FindTask(Session& session, const std::string& key, int& position) {
  int low = 1;
  int high = session.tasks.taskCount;
  position = 1;
  while (low <= high) {
    int probe = low == high ? low : (low + high) / 2;
    position = probe;
    ReadTaskEntry(session, probe);
    if (session.run.ioError) return false;
    std::string name = Trim(session.tasks.taskListName);
    if (name == key) return true;
    if (low == high) return false;
    if (key < name) {
      high = probe - 1;
    } else {
      low = probe + 1;
    }
  }
  return false;
}

bool ReadTaskBytes(Session& session, int position, TaskRecordBytes& bytes) {
  TasksState& tasks = session.tasks;
  if (position < 1 || position > tasks.taskCount) return false;
  SeekFile(session, kDb, TaskBlockPosition(tasks.taskIndex[position]));
  int32_t got = ReadBlock(session, kDb, kTaskRecordSize, bytes);
  if (session.run.ioError) return false;
  // A read that ends early is no file error by itself; it is raised as one here so that it is
  // reported and ioError is set.
  if (got < kTaskRecordSize) {
    TrapFileError(session, file_error::kInputPastEnd);
    ReportIfError(session);
    return false;
  }
  return true;
}

// currentTask is replaced only once the whole record has been read; on failure it keeps the
// earlier Task.
bool ReadTask(Session& session, int position) {
  TaskRecordBytes bytes{};
  if (!ReadTaskBytes(session, position, bytes)) return false;
  session.tasks.currentTask = DecodeTaskRecord(bytes);
  return true;
}
