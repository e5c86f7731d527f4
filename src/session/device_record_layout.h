// Sizes and field offsets of the 40-byte device file record.
#pragma once

#include <cstddef>

inline constexpr std::size_t kDeviceRecordSize = 40;
inline constexpr std::size_t kRecordFlagOffset = 0;
inline constexpr std::size_t kRecordNameOffset = 2;
inline constexpr std::size_t kRecordNameSize = 30;
inline constexpr std::size_t kRecordCodeOffset = 32;
inline constexpr std::size_t kRecordCodeSize = 6;
inline constexpr std::size_t kRecordReservedOffset = 38;
static_assert(kRecordReservedOffset + 2 == kDeviceRecordSize);
static_assert(kRecordCodeOffset + kRecordCodeSize == kRecordReservedOffset);
