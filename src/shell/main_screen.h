// The main screen: the desktop, the title line, the menu bar and its title highlights.
#pragma once

#include "screen/screen_draw.h"

struct Session;

// Row 1: " Chipmate " and the version, then the maker's notice; "SIMULATION" over the
// middle in simulation mode.
void DrawTitleLine(Session& session);
// Recolours the bar titles: the given menu in colour 7, the others in 112.
void HighlightMenuTitle(Session& session, int menu);
// Defines the menu bar, the pull-downs and the accelerators for the current capabilities.
void BuildMenus(Session& session);
// Closes the open pull-down, marks the menu's title and refreshes the status window; commands
// that show screens of their own call it first.
void BeginMenuCommand(Session& session, int menu);
