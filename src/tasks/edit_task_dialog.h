// The Edit Task dialog: edits currentTask for Edit, Add and Duplicate, which write the record
// afterwards unless the dialog was cancelled.
#pragma once

struct Session;

// Works on session.tasks.currentTask; true when cancelled.
[[nodiscard]] bool EditTaskDialog(Session& session);
