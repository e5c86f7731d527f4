// The 1000-byte form of a Task on disk: coded field by field at fixed offsets, little-endian.
#pragma once

#include <span>

#include "session/task_record.h"

// Texts are padded with blanks or cut to their width; the reserved field at 233 is written
// as blanks and the filler at 997 as three zero bytes.
[[nodiscard]] TaskRecordBytes EncodeTaskRecord(const TaskRecord& task);
// Texts come back without their trailing blanks; the field at 233 is never read.
[[nodiscard]] TaskRecord DecodeTaskRecord(std::span<const uint8_t, kTaskRecordSize> bytes);

// The name and the description, the 65 bytes a list row and a search need.
inline constexpr int kTaskListEntrySize = 65;
struct TaskListEntry {
  std::string name;         // trailing blanks removed
  std::string description;  // trailing blanks removed
};
[[nodiscard]] TaskListEntry DecodeTaskListEntry(std::span<const uint8_t> bytes);

// Offsets that callers patching single fields in place need.
inline constexpr int kTaskNameOffset = 0;
inline constexpr int kTaskDeviceNamesOffset = 297;
