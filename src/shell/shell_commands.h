// The commands that belong to the shell itself.
#pragma once

struct Session;

// Confirms, then puts the programming parameters back to their defaults.
void RestoreDefaultsCommand(Session& session);
// The Select Device dialog with the Setup title highlighted; a new device leaves the Task.
void SelectDeviceMenuCommand(Session& session);
void ShowAbout(Session& session);
// Saves the setup (reporting a failure), clears the screen and ends the main loop.
void ExitProgram(Session& session);
