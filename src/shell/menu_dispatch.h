// Runs the command of a chosen menu item.
#pragma once

#include <string_view>

#include "session/menu_commands.h"

struct Session;

void RunMenuCommand(Session& session, int menu, MenuCommand command);

// The commands that do not run yet and only say so (for the menus and their tests).
[[nodiscard]] bool CommandIsAvailable(MenuCommand command);
inline constexpr std::string_view kNotAvailableText = "This command is not available yet";
