// The commands of the Tasks menu: Load, Edit, Add, Duplicate and Remove through the task
// list, and Import.
#pragma once

#include <string>

struct Session;

// Task command numbers: the item positions of the Tasks menu.
inline constexpr int kTaskCommandLoad = 1;
inline constexpr int kTaskCommandEdit = 3;
inline constexpr int kTaskCommandAdd = 4;
inline constexpr int kTaskCommandDuplicate = 5;
inline constexpr int kTaskCommandRemove = 6;

// Asks for a database when none is chosen, then shows the task screen and repeats the
// command on the Task chosen until the user leaves the list. True when Load loaded a Task.
[[nodiscard]] bool RunTaskCommand(Session& session, int command);

void EditTask(Session& session, const std::string& name);
// Add (not duplicate, the name as given), Duplicate (a new name asked for the Task of that
// name) and, without edit, Import (currentTask stored as held, under the name). True when the
// Task was written.
[[nodiscard]] bool AddTask(Session& session, bool duplicate, const std::string& name, bool edit);
void RemoveTask(Session& session, const std::string& name);

// The Import Task dialog, and the copy it makes.
void ImportTaskDialog(Session& session);
[[nodiscard]] bool ImportOneTask(Session& session, const std::string& source,
                                 const std::string& name, const std::string& destination,
                                 const std::string& newName);
