// The file error table: a message and a help item for each DOS file error code 52..76.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "text/text_helpers.h"

// Same form as the programmer's error entries: 40-character text, category (unused here),
// help item.
struct FileErrorEntry {
  std::string text;
  int16_t category = 0;
  int16_t helpItem = 9999;
};

inline constexpr int kFirstFileErrorCode = 52;
inline constexpr int kLastFileErrorCode = 76;
inline constexpr int16_t kSystemErrorHelpItem = 9999;
using FileErrorTable = std::array<FileErrorEntry, kLastFileErrorCode - kFirstFileErrorCode + 1>;

struct FileErrorText {
  int code;
  std::string_view text;
  int16_t helpItem;
};
// The codes with a message of their own; the others of 52..76 read "System Error " + code.
inline constexpr FileErrorText FILE_ERROR_TEXTS[] = {
    {52, "Bad File Number", 550},        {53, "File Not Found", 551},
    {57, "Device I/O Error", 552},       {61, "Disk Full", 553},
    {64, "Bad Filename", 554},           {67, "Too Many Files", 555},
    {68, "Device Unavailable", 556},     {70, "Permission Denied", 557},
    {71, "Disk Not Ready", 558},         {72, "Disk Media Error", 559},
    {75, "Path/File Access Error", 560}, {76, "Path Not Found", 561},
};

// Every code "System Error n" with help item 9999, then the texts above.
inline FileErrorTable BuildFileErrorTable() {
  FileErrorTable table;
  for (int code = kFirstFileErrorCode; code <= kLastFileErrorCode; ++code) {
    table[static_cast<size_t>(code - kFirstFileErrorCode)] =
        FileErrorEntry{"System Error " + NumberText(code), 0, kSystemErrorHelpItem};
  }
  for (const FileErrorText& row : FILE_ERROR_TEXTS) {
    table[static_cast<size_t>(row.code - kFirstFileErrorCode)] =
        FileErrorEntry{std::string(row.text), 0, row.helpItem};
  }
  return table;
}
