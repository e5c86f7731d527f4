// The menus as built for the current programmer type and options: the items of each
// pull-down, their help texts and the bar columns of the titles.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "session/menu_commands.h"

struct MenuEntry {
  std::string text;  // as shown, hot letter still marked with "*"; empty: separator
  std::string help;
  int16_t helpItem = 0;
  MenuCommand command = MenuCommand::kNone;
};

struct MenuModel {
  std::array<int, kMenuCount> columns{};  // 0-based bar columns of the titles
  std::array<std::vector<MenuEntry>, kMenuCount> pulldowns;
};
