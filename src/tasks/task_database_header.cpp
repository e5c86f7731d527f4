// Reading and writing the header text and the name index of the task database.
#include "tasks/task_database_header.h"

#include <algorithm>

#include "session/startup_tables.h"
#include "text/text_helpers.h"

// Converts between the first 6000 bytes of a task database and a TaskDatabaseLayout, without
// touching any file. ParseTaskHeader must succeed before ParseTaskIndex runs, because the index
// check takes its limits from layout.count. HeaderNumber reads the three header numbers leniently,
// and the range checks after it decide what is accepted. TaskHeaderText and TaskHeaderBlocks
// produce the form that the two parsers read back.
double HeaderNumber(std::string_view text) {
  size_t i = 0;
  auto skipBlanks = [&] {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  };
  skipBlanks();
  double sign = 1;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) sign = text[i++] == '-' ? -1 : 1;
  double value = 0;
  double scale = 0;  // 0 before the decimal point, then the place of the next digit
  for (; i < text.size(); ++i) {
    char c = text[i];
    if (c == ' ' || c == '\t') continue;
    if (c == '.' && scale == 0) {
      scale = 0.1;
      continue;
    }
    if (c < '0' || c > '9') break;
    if (scale == 0) {
      // The cap keeps a long run of digits finite; such a value then fails the count check or
      // resets the position.
      value = std::min(value * 10 + (c - '0'), 1e9);
    } else {
      value += (c - '0') * scale;
      scale /= 10;
    }
  }
  return sign * value;
}

bool ParseTaskHeader(std::span<const uint8_t> header, int64_t fileLength,
                     TaskDatabaseLayout& layout) {
  std::string text(header.begin(),
                   header.begin() + std::min<size_t>(header.size(), kTaskHeaderTextBytes));
  size_t blank = text.find(' ');
  if (blank == std::string::npos) return false;
  // In "12 6.10 3 *" the first blank is at index 2, so these five characters are " 6.10", giving
  // 6.1.
  double version = HeaderNumber(std::string_view(text).substr(blank, 5));
  if (version < 5.0 || version > 7.0) return false;
  double count = HeaderNumber(std::string_view(text).substr(0, blank));
  if (count < 0 || count > kMaxTasks) return false;
  layout.count = static_cast<int16_t>(count);
  // 12 Tasks need 18 whole blocks. The division drops a remainder, so 18000 to 18999 bytes all
  // pass.
  if (fileLength / kTaskBlockSize != layout.count + 6) return false;
  size_t second = text.find(' ', blank + 1);
  double position = second == std::string::npos ? 1 : HeaderNumber(text.substr(second));
  // A position outside the list is no reason to reject the file; it falls back to 1.
  if (position < 1 || layout.count == 0 || position > layout.count) position = 1;
  layout.position = static_cast<int16_t>(position);
  return true;
}

bool ParseTaskIndex(std::span<const uint8_t> bytes, TaskDatabaseLayout& layout) {
  if (bytes.size() < static_cast<size_t>(layout.count) * 2) return false;
  std::vector<bool> seen(static_cast<size_t>(layout.count) + kFirstTaskBlock, false);
  for (int i = 1; i <= layout.count; ++i) {
    auto low = static_cast<uint16_t>(bytes[(i - 1) * 2]);
    auto high = static_cast<uint16_t>(bytes[(i - 1) * 2 + 1]);
    auto block = static_cast<int16_t>(static_cast<uint16_t>(low | (high << 8)));
    // The range test comes first because it guards the access to seen. With count entries, count
    // possible blocks and no repeats, every block must occur once.
    if (block < kFirstTaskBlock || block > layout.count + 6 || seen[block]) return false;
    seen[block] = true;
    layout.index[i] = block;
  }
  return true;
}

// The star ends the last number for HeaderNumber, whatever bytes follow it.
std::string TaskHeaderText(int count, int position) {
  return NumberText(count) + " " + std::string(kVersionText) + " " + NumberText(position) + " *";
}

std::vector<uint8_t> TaskHeaderBlocks(const TaskDatabaseLayout& layout) {
  std::vector<uint8_t> bytes(kTaskDataOffset, 0);
  std::string header = TaskHeaderText(layout.count, layout.position);
  std::copy(header.begin(), header.end(), bytes.begin());
  // Entries count from 1 and are stored low byte first, so block 2500 becomes the bytes C4 09. The
  // area has room for 2500 entries; the count must not exceed that.
  for (int i = 1; i <= layout.count; ++i) {
    auto bits = static_cast<uint16_t>(layout.index[i]);
    bytes[kTaskIndexOffset + (i - 1) * 2] = static_cast<uint8_t>(bits & 0xFF);
    bytes[kTaskIndexOffset + (i - 1) * 2 + 1] = static_cast<uint8_t>(bits >> 8);
  }
  return bytes;
}
