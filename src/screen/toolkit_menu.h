// The toolkit's menu bar and pull-downs: titles with hot letters, items with states and
// accelerators, and the step that runs them on one key or mouse press.
#pragma once

#include <array>
#include <vector>

#include "session/toolkit_state.h"

struct Session;

// Replaces the bar (pull-downs are dropped) and draws it on its row.
void SetMenuBar(Session& session, std::vector<MenuBarItem> titles,
                const std::array<int, 5>& colours);
// The pull-down under bar title `title` (1-based).
void SetPulldown(Session& session, int title, std::vector<MenuItem> items, int boxColour,
                 const std::array<int, 3>& colours);
void SetMenuItemState(Session& session, int title, int item, bool enabled);
void SetMenuAccelerator(Session& session, int title, int item, int key);
// The bar number whose title starts at that bar column, 0 when none.
int MenuTitleAtColumn(const Session& session, int column);
void DrawMenuBar(Session& session);

struct MenuEvent {
  int title = 0;   // highlighted title, 0 none
  int item = 0;    // highlighted item of the open pull-down, 0 none
  int action = 0;  // 1: an item was chosen
  int key = 0;     // the key read, 0 when none
};
// One step of the menu: reads a waiting key or a mouse press and returns at once.
// Alt + a title's hot letter opens its pull-down; an accelerator chooses its item at once;
// keys the menu does not use come back in `key`. A press is taken from session.screen.mouse
// (stored by WaitMouseOrKey); presses away from the bar and the open pull-down are left there
// for the caller's own zones (help marker, status window button).
MenuEvent RunMenuBar(Session& session);
// What the bar shows highlighted now (title, and item of an open pull-down); reads no input.
[[nodiscard]] MenuEvent MenuBarHighlight(const Session& session);
// The same step for a given key instead of one read from the keyboard.
MenuEvent RunMenuBarWithKey(Session& session, int key);
// Closes the open pull-down and removes the highlight from the bar.
void CloseMenu(Session& session);
