// The name of the selected process, as the Program menu and the status window show it.
#pragma once

#include <string>

struct ProgrammingParameters;

// "Blank Check/Illegal Bit Check/Program/Verify" and so on; "No Operations" when none is set.
[[nodiscard]] std::string ProcessName(const ProgrammingParameters& parameters);
// True when at least one device operation is selected.
[[nodiscard]] bool AnyOperationSelected(const ProgrammingParameters& parameters);
