// The commands that belong to the shell itself.
#pragma once

struct Session;

// Confirms, then puts the programming parameters back to their defaults.
void RestoreDefaultsCommand(Session& session);
void ShowAbout(Session& session);
// Saves the setup (reporting a failure), clears the screen and ends the main loop.
void ExitProgram(Session& session);
