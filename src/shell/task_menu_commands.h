// The Tasks menu's commands as the main loop runs them.
#pragma once

struct Session;

// A Task command (1 Load, 3 Edit, 4 Add, 5 Duplicate, 6 Remove; 8 Import). A changed
// programmer type rebuilds the menus and the picture; a loaded Task goes straight on to
// Process Devices.
void TaskMenuCommand(Session& session, int command);
