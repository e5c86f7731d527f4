// The start-up sequence: tables, command line, setup file, programmer type, serial ports,
// display colours (the console phase), then the main screen and the chosen loop.
#pragma once

#include <ostream>
#include <string_view>

struct CommandLine;
struct Session;

// Reads the setup file and applies it, prints the sign-on and applies the programmer type.
// Messages for the user wait in pendingMessage until the menu screen is up.
void LoadSetupAtStartup(Session& session, std::string_view cmfiles, std::ostream& console);

// Steps up to the display colours: everything before the screen is taken over. The sign-on
// goes to `console`.
void RunConsolePhase(Session& session, const CommandLine& line, std::string_view cmfiles,
                     std::ostream& console);

// Draws the main screen (desktop, title line, status line, status window and picture).
void DrawMainScreen(Session& session);

// Draws the main screen, then runs the command-line Task, the production loop or the main
// menu loop until the program exits.
void RunScreenPhase(Session& session);

// Closes the main window and draws the whole main screen again (after a display change).
void RebuildMainScreen(Session& session);
