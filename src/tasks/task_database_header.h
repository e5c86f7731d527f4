// The first six blocks of the task database: the header text ("12 6.10 3 *": count, version,
// current position) and the name index. Plain functions on bytes, so the checks every reader
// relies on can be tested and fuzzed alone.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "session/tasks_state.h"

inline constexpr int kTaskBlockSize = 1000;
inline constexpr int kTaskHeaderTextBytes = 25;  // what a reader looks at
inline constexpr int kTaskIndexOffset = 1000;    // byte 1001, from 1
inline constexpr int kTaskIndexBytes = 5000;
inline constexpr int kFirstTaskBlock = 7;
inline constexpr int kTaskDataOffset = 6000;  // byte 6001, block 7

struct TaskDatabaseLayout {
  int16_t count = 0;
  int16_t position = 1;
  TaskIndex index{};
};

// The count and the current position from the header bytes and the file's length. False
// for a header with no blank, a version outside 5.0..7.0, a count outside 0..2500 or a length
// that does not hold count + 6 blocks.
[[nodiscard]] bool ParseTaskHeader(std::span<const uint8_t> header, int64_t fileLength,
                                   TaskDatabaseLayout& layout);
// The index entries of layout.count from the bytes at 1001; false unless each of
// 7..count + 6 occurs exactly once.
[[nodiscard]] bool ParseTaskIndex(std::span<const uint8_t> bytes, TaskDatabaseLayout& layout);

// "12 6.10 3 *", no padding.
[[nodiscard]] std::string TaskHeaderText(int count, int position);
// The header block and the index area of a new file: 6000 bytes, zeros where nothing is kept.
[[nodiscard]] std::vector<uint8_t> TaskHeaderBlocks(const TaskDatabaseLayout& layout);

// The numeric value of a text as the header has always been read: leading blanks skipped,
// blanks among the digits ignored, a sign, digits and a decimal point; 0 when none.
[[nodiscard]] double HeaderNumber(std::string_view text);
