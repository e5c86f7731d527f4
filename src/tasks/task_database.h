// The task database file: opening and checking it, finding and reading Tasks, and every
// change to it. A change never alters the file in place: under an exclusive lock the file is
// read again, the change is applied to it as it is on disk, and the whole new file is written
// beside it and renamed over it once on the disk, so a stop at any instant leaves the old or
// the new Tasks, and two stations sharing a database never undo each other's changes.
#pragma once

#include <cstdint>
#include <string>

#include "session/task_record.h"

struct Session;

// Opens options.taskDatabaseFile as file 3 and reads its header and index into the tasks
// state. An absent or empty file is an empty database. A file that cannot be written is read
// all the same (the list position is then not kept). False when the file cannot be opened or
// is not a valid database ("Invalid Task database", help item 576); the file is then closed.
[[nodiscard]] bool OpenTaskDatabase(Session& session);
// Keeps the current position in the header (a small write in place through the descriptor
// that read the file, failing silently) and closes the file; an empty database is deleted.
void CloseTaskDatabase(Session& session);

// Binary search for the trimmed name (the key given already normalised). True when found;
// position is the position found, or the last one probed.
[[nodiscard]] bool FindTask(Session& session, const std::string& key, int& position);
// Reads the name and the description of the Task at that position into the tasks state.
void ReadTaskEntry(Session& session, int position);
// Reads the record at that position into currentTask (callers apply CleanTaskRecord).
[[nodiscard]] bool ReadTask(Session& session, int position);
[[nodiscard]] bool ReadTaskBytes(Session& session, int position, TaskRecordBytes& bytes);

// The changes. Each shows its own message when it cannot be made and then writes nothing:
// the file errors, "Invalid Task database" (576), "Task limit exceeded" (577), "Insufficient
// disk space to add Task" (553), "Task already exists", and the note that the number of Tasks
// changed (688) when it differs from the count read when the database was opened, or the Task
// to write is no longer there. The database is closed afterwards, its state as written.
enum class TaskWrite { kWritten, kNotWritten };
// Adds the record under its name, at its place in name order, as the new last block.
[[nodiscard]] TaskWrite InsertTask(Session& session, const TaskRecordBytes& record);
// Replaces the Task of the record's name.
[[nodiscard]] TaskWrite WriteTask(Session& session, const std::string& name,
                                  const TaskRecordBytes& record);
// Removes the Task of that name; the blocks after it move down one block.
[[nodiscard]] TaskWrite DeleteTask(Session& session, const std::string& name);
