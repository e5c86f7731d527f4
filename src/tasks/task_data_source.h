// Where a Task's programming data comes from, as its dataSource text encodes it.
#pragma once

#include <string>

// The numbers are the choices of the Edit Task dialog.
enum class TaskDataSource {
  kNone = 0,
  kDiskFile = 1,
  kMasterDevice = 2,
  kHostDownload = 3,
  kTerminalHost = 4
};

struct DecodedDataSource {
  TaskDataSource kind = TaskDataSource::kDiskFile;
  std::string text;  // the file path (blank: ask when loading) or the host command
};

// Trimmed text: CHR$(1) or CHR$(2) and a host command, "MASTER DEVICE" or "NONE" in any case,
// otherwise a file path. A path that merely holds "None" is a path.
[[nodiscard]] DecodedDataSource DecodeDataSource(const std::string& dataSource);
[[nodiscard]] std::string EncodeDataSource(TaskDataSource kind, const std::string& text);
