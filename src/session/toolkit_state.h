// The text-window toolkit's own state: open windows with their field tables, options,
// navigation keys and the menu bar. Kept inside ScreenState.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/cell_screen.h"

enum class FieldKind { kButton, kEntry, kCheck, kOption, kList, kBrowser };

struct Field {
  FieldKind kind = FieldKind::kButton;
  int column = 0;  // window-relative, from 0
  int row = 0;
  std::string label;  // may hold the \s.. \q colour codes (not for buttons)
  int colour1 = 0;    // button: colour of the text between the angle brackets
  int colour2 = 0;    // button: colour of the brackets and blanks
  // Entry fields.
  int width = 0;
  int flags = 0x100;
  std::string allowed;  // empty: any character
  std::string text;     // always width characters, padded with blanks
  int cursor = 0;       // 0-based position in text
  int shown = 0;        // columns of the entry area when fewer than width (the text scrolls)
  int scroll = 0;       // first character of text in the entry area
  bool fresh = true;    // the first typed character replaces the whole text
  // Check boxes and options.
  bool state = false;
  int group = 0;  // options of one group exclude each other
  // Lists and text browsers.
  std::vector<std::string> items;
  int columns = 1;      // multi-column lists
  int columnWidth = 0;  // list: width of one column (the whole width when one column)
  int rows = 1;         // visible rows
  int firstShown = 0;   // 0-based first item (list) or line (browser) shown
  int highlighted = 0;  // 0-based highlighted item
};

struct FieldTable {
  std::vector<Field> fields;  // field n is fields[n - 1]
  int current = 0;            // 1-based, 0 when the table is empty
  int firstField = 1;
};

struct ToolkitWindow {
  int left = 1, top = 1, right = 80, bottom = 25;  // screen positions including the frame
  int frameStyle = 0;
  int colour = 7;
  int textColour = 7;
  int entryColour = 10;
  bool framed = true;
  bool hasSaveArea = false;
  int saveLeft = 1, saveTop = 1, saveRight = 0, saveBottom = 0;
  std::vector<Cell> saveArea;
  // Cursor in window-relative positions.
  int cursorColumn = 0;
  int cursorRow = 0;
  bool cursorVisible = false;
  FieldTable table;
};

struct MenuItem {
  std::string text;  // without the hot-letter marker
  int hot = 1;       // 1-based position of the hot letter in text, 0 for none
  bool enabled = true;
  int accelerator = 0;  // key code that chooses the item from anywhere, 0 none
};

struct Pulldown {
  bool defined = false;
  int column = 0;  // bar column of its title (0-based)
  std::vector<MenuItem> items;
  int boxColour = 113;
  std::array<int, 3> colours{112, 120, 127};  // highlight bar, disabled items, hot letters
};

struct MenuBarItem {
  std::string text;
  int hot = 1;
  int column = 0;  // 0-based screen column of the title
};

struct MenuState {
  std::vector<MenuBarItem> bar;
  std::vector<Pulldown> pulldowns;  // parallel to bar
  std::array<int, 5> barColours{112, 7, 127, 7, 15};
  int barRow = 2;              // screen row of the bar
  int highlighted = 0;         // 1-based bar title, 0 none
  int item = 0;                // 1-based highlighted item of the open pull-down, 0 none
  bool open = false;           // a pull-down is shown
  std::vector<Cell> saveArea;  // screen under the open pull-down
  int saveLeft = 0, saveTop = 0, saveRight = -1, saveBottom = -1;
};

struct ToolkitState {
  std::vector<ToolkitWindow> windows;  // window number n is windows[n - 1]
  std::array<int, 64> options{};       // toolkit options by number (54..57: field mark brackets)
  // Navigation slots: 1 next field, 2 previous field, 3 and 4 extra next/previous,
  // 9 insert/overwrite toggle of entry fields.
  std::array<int, 10> navigationKeys{0, 9, 0x0F00, 0, 0, 0, 0, 0, 0, 0x5200};
  bool insertMode = true;
  bool monochrome = false;
  int colourSwitch = 1;
  bool mouseShown = true;
  MenuState menu;
};
