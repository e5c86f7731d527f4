// The file error table: the DOS texts and help items of codes 52 to 76, and the message for
// any failure code.
#include "files/file_errors.h"

#include "text/text_helpers.h"

FileErrorMessage FileErrorMessageFor(const FileErrorTable& table, int code) {
  if (code < kFirstFileErrorCode || code > kLastFileErrorCode) {
    return {"System error " + NumberText(code), kSystemErrorHelpItem};
  }
  const FileErrorEntry& entry = table[static_cast<size_t>(code - kFirstFileErrorCode)];
  return {TrimRight(entry.text), entry.helpItem};
}
