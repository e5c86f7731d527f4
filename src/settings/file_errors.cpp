// The file error table: the DOS texts and help items of codes 52 to 76, and the message for
// any failure code.
#include "settings/file_errors.h"

#include "text/text_helpers.h"

FileErrorTable BuildFileErrorTable() {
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

FileErrorMessage FileErrorMessageFor(const FileErrorTable& table, int code) {
  if (code < kFirstFileErrorCode || code > kLastFileErrorCode) {
    return {"System error " + NumberText(code), kSystemErrorHelpItem};
  }
  const FileErrorEntry& entry = table[static_cast<size_t>(code - kFirstFileErrorCode)];
  return {TrimRight(entry.text), entry.helpItem};
}
