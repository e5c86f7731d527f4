// What the chosen programmer model can do; filled from the programmer type, never saved.
#pragma once

#include <cstdint>

#include "shell/flags.h"

struct ProgrammerCapabilities {
  // Fields arrive with the programmer type profiles.
};
