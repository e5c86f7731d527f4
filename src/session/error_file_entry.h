// One entry of the programmer error table (and of the file error table): text, category, help.
#pragma once

#include <array>
#include <cstdint>
#include <string>

inline constexpr std::size_t kErrorTextWidth = 40;
inline constexpr int16_t kDefaultErrorHelpItem = 1000;
inline constexpr std::size_t kErrorTableSize = 256;

struct ErrorTableEntry {
  std::string text;      // at most 40 characters; empty = no text for this code
  int16_t category = 0;  // result category 1..15; 0 = none
  int16_t helpItem = kDefaultErrorHelpItem;
};

using ErrorTable = std::array<ErrorTableEntry, kErrorTableSize>;
