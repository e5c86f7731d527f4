// State of the main menu loop.
#pragma once

#include "session/menu_model_data.h"
#include "text/flags.h"

struct ShellState {
  Flag redrawMenus = kTrue;       // rebuild the bar and pull-downs at the next turn
  Flag closedByCommand = kFalse;  // a command ran: refresh the status window once closed
  Flag exitRequested = kFalse;    // Exit has saved the setup; the loop ends
  int lastMenu = 0;               // the menu reported by the last run of the bar
  int commandMenu = 0;            // the menu of the command that runs
  MenuModel menus{};
};
