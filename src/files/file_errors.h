// The file error table: a message and a help item for each DOS file error code 52..76.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "session/file_error_table.h"

struct FileErrorMessage {
  std::string text;
  int16_t helpItem = kSystemErrorHelpItem;
};
// The table's message (trailing blanks removed) for codes 52..76; "System error n" (small e)
// with help item 9999 for any other code.
FileErrorMessage FileErrorMessageFor(const FileErrorTable& table, int code);
