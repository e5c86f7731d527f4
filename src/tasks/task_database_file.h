// Reading the task database's header, index and blocks through the file access layer; shared
// by the readers and by the changes, which read the file again under their lock.
#pragma once

#include <string>

#include "tasks/task_database_header.h"

struct Session;

enum class LayoutRead { kValid, kInvalid, kFileError };
// Reads and checks the header and the index of the open file; a file error has been shown
// (unless quiet), an invalid layout has not.
[[nodiscard]] LayoutRead ReadTaskLayout(Session& session, int fileNumber,
                                        TaskDatabaseLayout& layout);
// "Invalid Task database" with help item 576.
void ShowInvalidTaskDatabase(Session& session);
// The trimmed name of the Task in block `block` of the open file; empty after a file error.
[[nodiscard]] std::string TaskNameInBlock(Session& session, int fileNumber, int block);
// Byte position (from 1) of a block.
[[nodiscard]] int32_t TaskBlockPosition(int block);

// Sets ioErrorsQuiet for its lifetime and puts the old value back.
class QuietFileErrors {
 public:
  explicit QuietFileErrors(Session& session);
  ~QuietFileErrors();
  QuietFileErrors(const QuietFileErrors&) = delete;
  QuietFileErrors& operator=(const QuietFileErrors&) = delete;

 private:
  Session& session_;
  int16_t saved_;
};
