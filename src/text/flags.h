// Flags are 16-bit integers holding -1 for true and 0 for false, as the stored records keep them.
#pragma once

#include <cstdint>

using Flag = int16_t;
inline constexpr Flag kTrue = -1;
inline constexpr Flag kFalse = 0;
inline constexpr Flag AsFlag(bool value) {
  return value ? kTrue : kFalse;
}
