// The dataSource text of a Task, decoded the same way by loading and by editing.
#include "tasks/task_data_source.h"

#include "text/text_helpers.h"

// Converts between the dataSource text and a kind with its argument: a leading byte 1 or 2 marks
// the host kinds, two fixed wordings in upper or lower case mark the master device and no data,
// and anything else, an empty text included, is a disk file path.
DecodedDataSource DecodeDataSource(const std::string& dataSource) {
  std::string text = Trim(dataSource);
  if (!text.empty() && text[0] == '\x01') return {TaskDataSource::kHostDownload, text.substr(1)};
  if (!text.empty() && text[0] == '\x02') return {TaskDataSource::kTerminalHost, text.substr(1)};
  std::string upper = UpperCase(text);
  if (upper == "MASTER DEVICE") return {TaskDataSource::kMasterDevice, ""};
  if (upper == "NONE") return {TaskDataSource::kNone, ""};
  return {TaskDataSource::kDiskFile, text};
}

// The text is ignored for the two fixed wordings.
std::string EncodeDataSource(TaskDataSource kind, const std::string& text) {
  switch (kind) {
    case TaskDataSource::kNone:
      return "None";
    case TaskDataSource::kMasterDevice:
      return "MASTER DEVICE";
    case TaskDataSource::kHostDownload:
      return "\x01" + text;
    case TaskDataSource::kTerminalHost:
      return "\x02" + text;
    case TaskDataSource::kDiskFile:
      break;
  }
  return text;
}
