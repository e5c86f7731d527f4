// The More Task Parameters menu of the Edit Task dialog: the parameter dialogs on the Task's
// own fields, and the expected data sumcheck.
#pragma once

#include "parameters/parameter_fields.h"
#include "session/task_record.h"

struct Session;

// The fields each parameter dialog edits, taken from a Task; a Task's set size is at most 8.
[[nodiscard]] GeneralParameterFields GeneralFieldsOf(TaskRecord& task);
[[nodiscard]] MemoryParameterFields MemoryFieldsOf(TaskRecord& task);
[[nodiscard]] LogicParameterFields LogicFieldsOf(TaskRecord& task);

// Works on currentTask. True when a parameter dialog was opened (it marks the session's RAM
// sumcheck unknown and leaves the Task, whatever the user then does).
[[nodiscard]] bool MoreTaskParameters(Session& session);
