// Character sets refused in DOS file names and the characters of the busy indicator.
#pragma once

#include <array>
#include <string_view>

// Refused in any part of a file name (the double quote leads the set).
inline constexpr std::string_view FILENAME_BAD_CHARS = "\"./\\[]:|<>+=;,?* ";
// The same with the wildcards ? and * allowed.
inline constexpr std::string_view FILENAME_BAD_CHARS_WILD = "\"./\\[]:|<>+=;, ";
// Shown in this order by the busy indicator.
inline constexpr std::array<char, 4> SPINNER_CHARS = {'|', '/', '-', '\\'};
