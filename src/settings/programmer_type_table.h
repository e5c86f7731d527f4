// Look-ups in the programmer type table built at start-up: which types can be chosen, and
// each type's display name and code.
#pragma once

#include <string>

#include "session/startup_tables.h"

// Marks the selectable programmer types (before the setup file is read).
void FillProgrammerTypeValid(StartupTables& tables);
// True for a type that can be chosen.
[[nodiscard]] bool IsSelectableType(const StartupTables& tables, int type);
// Display name of a type with trailing blanks removed; empty outside 0..80.
[[nodiscard]] std::string ProgrammerTypeName(const StartupTables& tables, int type);
[[nodiscard]] std::string ProgrammerTypeCode(const StartupTables& tables, int type);
