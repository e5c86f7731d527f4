// The menus as the current programmer type and options allow them: which items each
// pull-down holds, their help texts, and the bar columns of the titles.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "session/menu_model_data.h"
#include "shell/menu_tables.h"

struct Session;

// The bar columns: each title one place after the previous one's text, "*" counted, and
// the last title at the right end of the bar.
[[nodiscard]] std::array<int, kMenuCount> MenuBarColumns();

[[nodiscard]] MenuModel BuildMenuModel(const Session& session);

// The entry at a 1-based item position of a 1-based menu, or null when there is none.
[[nodiscard]] const MenuEntry* MenuEntryAt(const MenuModel& model, int menu, int item);
// Help text and help item for the highlighted title and item (item 0: the title alone;
// menu 0: nothing highlighted).
[[nodiscard]] std::string MenuHelpText(const MenuModel& model, int menu, int item);
[[nodiscard]] int16_t MenuHelpItem(const MenuModel& model, int menu, int item);
