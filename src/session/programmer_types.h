// The programmer type table: display name, type code and whether the type can be chosen.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

inline constexpr int kProgrammerTypeCount = 81;  // types 0..80
inline constexpr int16_t kDefaultProgrammerType = 5;

struct ProgrammerTypeRow {
  int16_t type;
  std::string_view name;  // display name, at most 25 characters
  std::string_view code;  // type code, at most 12 characters
  bool selectable;
};

// Type 0 is only the "Default" entry of a Task; type 25 is listed but cannot be chosen.
inline constexpr std::array<ProgrammerTypeRow, 18> kProgrammerTypeRows{{
    {0, "Default", "", false},
    {5, "Omnix", "OMNIX", true},
    {10, "Omnix Gangset", "OMNIX", true},
    {15, "4100 Programming System", "4100", true},
    {20, "5100 Programming System", "5100", true},
    {25, "Model 77K", "M77K", false},
    {30, "Series 6000", "S6000", true},
    {32, "Series 6000LC", "S6000LC", true},
    {35, "414 Memory", "414MEM", true},
    {40, "414 Logic", "414LOGIC", true},
    {42, "414 Micro", "414MICRO", true},
    {45, "616 32-pin EPROM Module", "616MOS32", true},
    {50, "616 40-pin EPROM Module", "616MOS40", true},
    {55, "616 87XX Module", "61687XX", true},
    {60, "616 28-6870X Module", "6162868X", true},
    {65, "616 40-6870X Module", "6164068X", true},
    {70, "41B FlexPak", "41FLXPAK", true},
    {75, "41B GatePak", "41GATE", true},
}};
