// The rules of a Task record: the defaults of a new Task, the repairs made to every record
// read from disk, and the settings record a Task is applied through.
#pragma once

#include <string>

#include "session/task_record.h"
#include "settings/settings_record.h"

struct Session;
struct SystemOptions;

// A new Task with the given name, dated today; four labelling defaults follow the system's
// labelling setting.
[[nodiscard]] TaskRecord DefaultTaskRecord(Session& session, const std::string& name);
// "MM-DD-YYYY" for today.
[[nodiscard]] std::string TodayStamp(Session& session);

// Repairs a record read from disk: an unknown programmer type becomes 0 (keep the session's),
// a set size outside 1..8 becomes 1, the obsolete per-process continuity flags move to
// continuityCheck, a sumcheck holding a zero byte becomes blank and an I/O begin address that
// is not six hexadecimal digits becomes "000000".
void CleanTaskRecord(Session& session, TaskRecord& task);

// The settings record the Task is validated and applied through: process 1's flags, the
// parameters, the data source, the label and serialization fields, and the session's own log
// file name, so applying a Task never changes it. The system fields are the session's.
[[nodiscard]] SettingsRecord TaskSettingsRecord(const TaskRecord& task,
                                                const SystemOptions& options);

// The process description in its long ("Blank Check/Program/Verify") or short
// ("/CONT/BC/PROG/TEST" without the first "/") form; "No Operations" when empty.
[[nodiscard]] std::string ProcessDescription(bool continuity, bool blankCheck, bool illegalBitCheck,
                                             bool program, bool verify, bool longForm);
// The description of process k (0..2) of a Task.
[[nodiscard]] std::string TaskProcessDescription(const TaskRecord& task, int process,
                                                 bool longForm);
