// The task list through which every Task command chooses its Task: the database path, the
// name field, eight rows of Tasks with a scroll bar, "< OK >" and "< Exit >". It runs inside
// the task screen, the top window, which RunTaskCommand opens.
#pragma once

#include <string>

struct Session;

inline constexpr int kTaskListRows = 8;

// The chosen name, or blank when the user leaves. In new-name mode any non-blank name typed is
// returned; otherwise the name must be in the database. Names typed are trimmed, upper-cased
// and their inner runs of blanks made single.
[[nodiscard]] std::string TaskListDialog(Session& session, const std::string& title,
                                         bool newNameMode);

// The name field's text as a search key: trimmed, upper case, single inner blanks.
[[nodiscard]] std::string NormalisedTaskName(const std::string& typed);
// The scroll bar's track row (1..6) of the thumb for a position among count Tasks.
[[nodiscard]] int TaskListThumbRow(int position, int count);
// One list row: blank, 25-character name, blank, vertical line, blank, description, blank.
[[nodiscard]] std::string TaskListRow(const std::string& name, const std::string& description);
