// The session data log: the six-line entry appended to the log file after a processing run.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "platform/clock.h"

struct Session;

// Devices of one run by result, indexed 1..15 in the order of kResultNames (0 unused).
using ResultCounts = std::array<int32_t, 16>;

// What one entry records.
struct LogEntry {
  std::string taskName;    // empty shows as "?"
  TimeOfDay written;       // date and time of writing
  std::string dataSource;  // empty shows as "?"
  std::string deviceName;  // may stay empty
  ResultCounts counts{};
};

// The six lines of an entry, each ended by CR LF.
[[nodiscard]] std::string LogEntryText(const LogEntry& entry);
// Line 6: passed, other failures, blank/illegal bit, program (security fuse included),
// verify, functional test.
[[nodiscard]] std::string LogCountsLine(std::span<const int32_t, 16> counts);

// Appends one entry for the run that just ended, when logging is on, a log file is named and
// the process holds an operation: the current Task, the time of writing, the data source,
// the device and the counts. An unopenable file or too little disk space is reported and
// nothing is written; a write that fails half way is cut off again, so earlier entries are
// never lost or followed by half an entry.
void WriteLogEntry(Session& session, std::span<const int32_t, 16> resultCounts);
