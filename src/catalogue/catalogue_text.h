// Small text rules of the catalogue: the reduction of double spaces
// that names, patterns and custom name lines go through, prefixes and code checks.
#pragma once

#include <string>
#include <string_view>

#include "text/text_helpers.h"  // Trim, TrimRight, TrimBlanksAndTabs, UpperCase

[[nodiscard]] std::string ReduceDoubleSpaces(std::string_view text);  // until none is left
[[nodiscard]] bool StartsWith(std::string_view text, std::string_view prefix);
// 4 or 6 characters, each 0-9 or A-F: the family/pinout code forms the programmer accepts.
[[nodiscard]] bool IsFamilyPinoutCode(std::string_view code);
