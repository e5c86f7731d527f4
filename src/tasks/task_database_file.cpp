// Header, index and name reads of the task database file.
#include "tasks/task_database_file.h"

#include <array>
#include <vector>

#include "files/file_access.h"
#include "screen/boxes.h"
#include "session/help_items.h"
#include "session/session.h"
#include "tasks/task_record_codec.h"
#include "text/text_helpers.h"

// Turns the raw bytes of an open task database into a checked layout, and block numbers into byte
// positions and names. ReadTaskLayout gets bytes through the file layer and leaves the judging to
// ParseTaskHeader and ParseTaskIndex, the header first because its count sets how much index to
// read. The guard class only silences messages: ioError is still set, and its users test or clear
// it.
QuietFileErrors::QuietFileErrors(Session& session)
    : session_(session), saved_(session.run.ioErrorsQuiet) {
  session.run.ioErrorsQuiet = kTrue;
}
QuietFileErrors::~QuietFileErrors() {
  session_.run.ioErrorsQuiet = saved_;
}

// Block 7 starts at (7 - 1) * 1000 + 1 = 6001.
int32_t TaskBlockPosition(int block) {
  return (block - 1) * kTaskBlockSize + 1;
}

// The layout may be half filled when the result is not kValid, so it is to be used only after
// kValid. A file of length 0 gives count 0 and position 1.
LayoutRead ReadTaskLayout(Session& session, int fileNumber, TaskDatabaseLayout& layout) {
  layout = TaskDatabaseLayout{};
  int32_t length = FileLength(session, fileNumber);
  if (session.run.ioError) return LayoutRead::kFileError;
  if (length == 0) return LayoutRead::kValid;
  std::array<uint8_t, kTaskHeaderTextBytes> header{};
  SeekFile(session, fileNumber, 1);
  int32_t got = ReadBlock(session, fileNumber, kTaskHeaderTextBytes, header);
  if (session.run.ioError) return LayoutRead::kFileError;
  // Only the bytes really read are parsed, so a short file is judged on what it holds.
  if (!ParseTaskHeader(std::span(header).first(static_cast<size_t>(got)), length, layout)) {
    return LayoutRead::kInvalid;
  }
  std::vector<uint8_t> index(static_cast<size_t>(layout.count) * 2);
  SeekFile(session, fileNumber, kTaskIndexOffset + 1);
  got = ReadBlock(session, fileNumber, static_cast<int32_t>(index.size()), index);
  if (session.run.ioError) return LayoutRead::kFileError;
  if (!ParseTaskIndex(std::span(index).first(static_cast<size_t>(got)), layout)) {
    return LayoutRead::kInvalid;
  }
  return LayoutRead::kValid;
}

void ShowInvalidTaskDatabase(Session& session) {
  session.run.helpItem = help::kInvalidTaskDatabase;
  ErrorBox(session, "Invalid Task database");
}

// A short read also gives an empty name, without setting ioError; a caller that must tell a
// failure from a blank name has to look at ioError too.
std::string TaskNameInBlock(Session& session, int fileNumber, int block) {
  std::array<uint8_t, kTaskListEntrySize> entry{};
  SeekFile(session, fileNumber, TaskBlockPosition(block));
  int32_t got = ReadBlock(session, fileNumber, kTaskListEntrySize, entry);
  if (session.run.ioError || got < kTaskListEntrySize) return "";
  return Trim(DecodeTaskListEntry(entry).name);
}
