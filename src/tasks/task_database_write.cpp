// The changes to the task database: each under an exclusive lock, applied to the file as it is
// on disk, written as a whole new file and renamed over the old one once on the disk.
#include <vector>

#include "files/disk_checks.h"
#include "files/file_access.h"
#include "platform/file_error_codes.h"
#include "screen/boxes.h"
#include "screen/busy_indicator.h"
#include "session/help_items.h"
#include "session/session.h"
#include "tasks/task_database.h"
#include "tasks/task_database_file.h"
#include "tasks/task_record_codec.h"
#include "text/text_helpers.h"

namespace {

// Applies one insertion, replacement or deletion per call to the task database. Each change locks
// the file, reads its layout afresh, finds the Task by name and describes the result as a
// NewDatabase: an index plus a plan of blocks to copy. Commit has WriteNewFile carry out the plan,
// releases the lock and brings the tasks state in line. Once Lock has succeeded, each way out
// passes through Unlock, by Refuse or by Commit. Success is told by the returned TaskWrite, since
// Unlock clears ioError.
constexpr int kDb = kTaskDatabaseFileNumber;
constexpr int kCopyBlocks = 128;   // blocks copied per read and write
constexpr int16_t kNewRecord = 0;  // in a block plan: the record being written

// The database as it is on disk while the lock is held.
struct LockedDatabase {
  int fileNumber = 0;
  TaskDatabaseLayout layout;
  int32_t length = 0;
};

// What the new file holds: its header and index, and for each block from 7 on the old block
// it copies, or kNewRecord.
struct NewDatabase {
  // The index must already use the new block numbers: plan entry 0 becomes block 7, entry 1 block
  // 8, and so on.
  TaskDatabaseLayout layout;
  std::vector<int16_t> blocks;
};

// Also shown when the Task to change is no longer found under its name.
void ShowCountChanged(Session& session) {
  session.run.helpItem = help::kTaskFileChanged;
  ErrorBox(session,
           "Number of Tasks in file has changed during edit.\r\rYou must re-edit the Task.");
}

// On false the file is already closed again, so the caller returns without calling Unlock. On true
// the layout is valid and ioError is clear, which the searches rely on.
bool Lock(Session& session, LockedDatabase& locked) {
  locked.fileNumber = FreeFileNumber(session);
  OpenLockedFile(session, locked.fileNumber, session.options.taskDatabaseFile);
  if (session.run.ioError) return false;
  locked.length = FileLength(session, locked.fileNumber);
  LayoutRead read = session.run.ioError ? LayoutRead::kFileError
                                        : ReadTaskLayout(session, locked.fileNumber, locked.layout);
  if (read == LayoutRead::kValid) return true;
  if (read == LayoutRead::kInvalid) ShowInvalidTaskDatabase(session);
  QuietFileErrors quiet(session);
  CloseFile(session, locked.fileNumber);
  return false;
}

// Releases the lock. An empty file that only the lock made is taken away again.
void Unlock(Session& session, const LockedDatabase& locked, bool written) {
  QuietFileErrors quiet(session);
  // The written test matters for the first Task of a new database: the length under the lock was
  // 0, but the path now names the finished file. Deleting comes before closing so that it happens
  // under the lock.
  if (!written && locked.length == 0) DeleteFile(session, session.options.taskDatabaseFile);
  CloseFile(session, locked.fileNumber);
  session.run.ioError = kFalse;
}

std::string NameAt(Session& session, const LockedDatabase& locked, int position) {
  return TaskNameInBlock(session, locked.fileNumber, locked.layout.index[position]);
}

// The first position whose name is not below the key (count + 1 when none is).
int LowerBound(Session& session, const LockedDatabase& locked, const std::string& key) {
  int low = 1;
  int high = locked.layout.count + 1;
  while (low < high && !session.run.ioError) {
    int middle = (low + high) / 2;
    if (NameAt(session, locked, middle) < key) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return low;
}

// The position of the name, 0 when it is not there.
int PositionOf(Session& session, const LockedDatabase& locked, const std::string& key) {
  int position = LowerBound(session, locked, key);
  if (session.run.ioError || position > locked.layout.count) return 0;
  // The lower bound is the one place where an equal name can start, so a single comparison settles
  // it.
  return NameAt(session, locked, position) == key ? position : 0;
}

// The plan that changes nothing: for 3 Tasks it is 7, 8, 9, so old block b stands at plan index b
// - 7.
std::vector<int16_t> OldBlocks(int count) {
  std::vector<int16_t> blocks;
  for (int block = kFirstTaskBlock; block < kFirstTaskBlock + count; ++block) {
    blocks.push_back(static_cast<int16_t>(block));
  }
  return blocks;
}

// Copies the run of old blocks that starts at plan index i; returns the index after it.
size_t CopyRun(Session& session, int from, int to, const std::vector<int16_t>& blocks, size_t i,
               std::vector<uint8_t>& buffer) {
  // A run ends where block numbers stop being consecutive. The plan 7, 9, 10 copies 7 alone, then
  // 9 and 10 in one go. kNewRecord is 0 and can never follow a block numbered 7 or more, so a run
  // stops before the new record.
  size_t end = i + 1;
  while (end < blocks.size() && end - i < kCopyBlocks && blocks[end] == blocks[end - 1] + 1) ++end;
  auto bytes = static_cast<int32_t>((end - i) * kTaskBlockSize);
  SeekFile(session, from, TaskBlockPosition(blocks[i]));
  int32_t got = ReadBlock(session, from, bytes, buffer);
  if (session.run.ioError) return end;
  // Made an error so that the copying loop ends and a copy with missing blocks is never put in
  // place.
  if (got < bytes) {
    TrapFileError(session, file_error::kInputPastEnd);
    ReportIfError(session);
    return end;
  }
  WriteBlock(session, to, bytes, buffer);
  StepBusyIndicator(session);
  return end;
}

bool WriteNewFile(Session& session, const LockedDatabase& locked, const NewDatabase& next,
                  const TaskRecordBytes& record) {
  const std::string& path = session.options.taskDatabaseFile;
  // A database without Tasks has no file, so removing the last Task deletes it instead of writing
  // an empty one.
  if (next.layout.count == 0) {
    DeleteFile(session, path);
    return session.run.ioError == kFalse;
  }
  int out = FreeFileNumber(session);
  OpenReplacement(session, out, path);
  if (session.run.ioError) return false;
  std::vector<uint8_t> head = TaskHeaderBlocks(next.layout);
  // Nothing seeks in the new file: the 6000 head bytes and then the plan entries are written in
  // sequence, which makes their order the block order.
  WriteBlock(session, out, static_cast<int32_t>(head.size()), head);
  std::vector<uint8_t> buffer(static_cast<size_t>(kCopyBlocks) * kTaskBlockSize);
  for (size_t i = 0; i < next.blocks.size() && !session.run.ioError;) {
    if (next.blocks[i] == kNewRecord) {
      WriteBlock(session, out, kTaskRecordSize, record);
      ++i;
    } else {
      i = CopyRun(session, locked.fileNumber, out, next.blocks, i, buffer);
    }
  }
  if (!session.run.ioError) CommitReplacement(session, out);
  if (!session.run.ioError) return true;
  QuietFileErrors quiet(session);
  CloseFile(session, out);  // throws the unfinished copy away
  session.run.ioError = kTrue;
  return false;
}

// Writes the new file and, when it is in place, takes its layout as the database's and closes
// file 3, which still holds the old one.
TaskWrite Commit(Session& session, LockedDatabase& locked, const NewDatabase& next,
                 const TaskRecordBytes& record) {
  // The result is kept because Unlock clears ioError. When it is false the tasks state and file 3
  // are left as they were.
  bool written = WriteNewFile(session, locked, next, record);
  Unlock(session, locked, written);
  if (!written) return TaskWrite::kNotWritten;
  TasksState& tasks = session.tasks;
  {
    QuietFileErrors quiet(session);
    CloseFile(session, kDb);
  }
  session.run.ioError = kFalse;
  tasks.taskCount = next.layout.count;
  tasks.taskIndex = next.layout.index;
  tasks.currentTaskIndex = next.layout.position;
  // The position is already in the new header, and with this flag false CloseTaskDatabase will not
  // write to the file again.
  tasks.databaseOpen = false;
  tasks.databaseOnDisk = next.layout.count > 0;
  return TaskWrite::kWritten;
}

TaskWrite Refuse(Session& session, LockedDatabase& locked) {
  Unlock(session, locked, false);
  return TaskWrite::kNotWritten;
}

}  // namespace

TaskWrite InsertTask(Session& session, const TaskRecordBytes& record) {
  LockedDatabase locked;
  if (!Lock(session, locked)) return TaskWrite::kNotWritten;
  const TaskDatabaseLayout& disk = locked.layout;
  // Positions held since the database was opened would no longer match a list of another length.
  if (disk.count != session.tasks.taskCount) {
    ShowCountChanged(session);
    return Refuse(session, locked);
  }
  if (disk.count >= kMaxTasks) {
    session.run.helpItem = help::kTaskLimitExceeded;
    ErrorBox(session, "Task limit exceeded");
    return Refuse(session, locked);
  }
  // The name comes from the record itself and is trimmed as the names on disk are, so both compare
  // alike.
  const std::string name = Trim(DecodeTaskListEntry(record).name);
  int position = LowerBound(session, locked, name);
  if (session.run.ioError) return Refuse(session, locked);
  if (position <= disk.count && NameAt(session, locked, position) == name) {
    ErrorBox(session, "Task already exists");
    return Refuse(session, locked);
  }
  // The old file stays until the rename, so space is needed for a whole second one: 12 Tasks take
  // 12 + 7 = 19 blocks, which are 6 head blocks, the 12 old ones and the new one.
  if (EnoughDiskSpace(session, session.options.taskDatabaseFile,
                      (static_cast<int64_t>(disk.count) + 7) * kTaskBlockSize) !=
      DiskSpace::kEnough) {
    session.run.helpItem = help::kDiskFullOrNotEnoughSpace;
    ErrorBox(session, "Insufficient disk space to add Task");
    return Refuse(session, locked);
  }
  NewDatabase next{disk, OldBlocks(disk.count)};
  next.blocks.push_back(kNewRecord);
  next.layout.count = static_cast<int16_t>(disk.count + 1);
  // Only the index is kept in name order; the record goes last. With the index 7, 9, 8 and
  // position 2, the entries from 2 on move up and block 3 + 7 = 10 goes in, giving 7, 10, 9, 8.
  for (int i = disk.count; i >= position; --i) next.layout.index[i + 1] = disk.index[i];
  next.layout.index[position] = static_cast<int16_t>(disk.count + kFirstTaskBlock);
  next.layout.position = static_cast<int16_t>(position);
  return Commit(session, locked, next, record);
}

// The index stays as it is, so the record must carry the same name as the one given, or the name
// order that the searches need is lost.
TaskWrite WriteTask(Session& session, const std::string& name, const TaskRecordBytes& record) {
  LockedDatabase locked;
  if (!Lock(session, locked)) return TaskWrite::kNotWritten;
  const TaskDatabaseLayout& disk = locked.layout;
  // A changed count skips the search and counts as not found, which leads to the same message.
  int position = disk.count == session.tasks.taskCount ? PositionOf(session, locked, name) : 0;
  if (session.run.ioError) return Refuse(session, locked);
  if (position == 0) {
    ShowCountChanged(session);
    return Refuse(session, locked);
  }
  NewDatabase next{disk, OldBlocks(disk.count)};
  next.blocks[disk.index[position] - kFirstTaskBlock] = kNewRecord;
  next.layout.position = static_cast<int16_t>(position);
  return Commit(session, locked, next, record);
}

TaskWrite DeleteTask(Session& session, const std::string& name) {
  LockedDatabase locked;
  if (!Lock(session, locked)) return TaskWrite::kNotWritten;
  const TaskDatabaseLayout& disk = locked.layout;
  int position = PositionOf(session, locked, name);
  if (session.run.ioError) return Refuse(session, locked);
  if (position == 0) {
    ShowCountChanged(session);
    return Refuse(session, locked);
  }
  const int16_t removed = disk.index[position];
  NewDatabase next{disk, {}};
  next.layout.count = static_cast<int16_t>(disk.count - 1);
  // Example: with the index 8, 7, 9, removing position 1 takes out block 8 and leaves 7, 9. Block
  // 9 then moves down to 8, so the next loop turns the index into 7, 8.
  for (int i = position; i <= next.layout.count; ++i) next.layout.index[i] = disk.index[i + 1];
  for (int i = 1; i <= next.layout.count; ++i) {
    if (next.layout.index[i] > removed) --next.layout.index[i];
  }
  // The last slot still holds an entry that has moved or gone, and is cleared.
  next.layout.index[disk.count] = 0;
  for (int16_t block : OldBlocks(disk.count)) {
    if (block != removed) next.blocks.push_back(block);
  }
  // The Task before the removed one becomes current, or the first when there is none before it.
  next.layout.position = static_cast<int16_t>(position > 1 ? position - 1 : 1);
  return Commit(session, locked, next, TaskRecordBytes{});
}
