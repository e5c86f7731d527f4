// The session data log entry: its text and its safe append to the log file.
#include "settings/session_log.h"

#include <algorithm>
#include <climits>

#include "files/disk_checks.h"
#include "files/file_access.h"
#include "screen/boxes.h"
#include "session/help_items.h"
#include "session/session.h"
#include "text/text_helpers.h"

namespace {

constexpr int64_t kLogSpaceNeeded = 300;
constexpr int16_t kDiskFullHelpItem = help::kDiskFullOrNotEnoughSpace;

// Groups of line 6, each a sum of result categories.
constexpr std::array<std::array<int, 6>, 6> kCountGroups{{
    {1},
    {11, 2, 12, 13, 14, 15},
    {4, 3},
    {10, 5},
    {7, 6},
    {9, 8},
}};

std::string TwoDigits(int value) {
  return ZeroPad(NumberText(((value % 100) + 100) % 100), 2);
}

std::string OrUnknown(const std::string& text) {
  return text.empty() ? "?" : text;
}

bool LoggingApplies(const Session& session) {
  const ProgrammingParameters& p = session.parameters;
  bool anyOperation = p.processIllegalBitCheck != kFalse || p.processBlankCheck != kFalse ||
                      p.processProgram != kFalse || p.processVerify != kFalse;
  return !session.options.logFileName.empty() && session.options.logEnabled != kFalse &&
         anyOperation;
}

}  // namespace

std::string LogCountsLine(std::span<const int32_t, 16> counts) {
  std::string line;
  for (const auto& group : kCountGroups) {
    int64_t sum = 0;  // wide, so no count can overflow the sum
    for (int category : group) {
      if (category != 0) sum += counts[static_cast<size_t>(category)];
    }
    if (!line.empty()) line += ',';
    line += NumberText(sum);
  }
  return line;
}

std::string LogEntryText(const LogEntry& entry) {
  const TimeOfDay& t = entry.written;
  std::string when = TwoDigits(t.day) + "/" + TwoDigits(t.month) + "/" + TwoDigits(t.year) + " " +
                     TwoDigits(t.hour) + ":" + TwoDigits(t.minute);
  std::string text;
  for (const std::string& line :
       {std::string("-"), OrUnknown(entry.taskName), when, OrUnknown(entry.dataSource),
        entry.deviceName, LogCountsLine(entry.counts)}) {
    text += line;
    text += "\r\n";
  }
  return text;
}

void WriteLogEntry(Session& session, std::span<const int32_t, 16> resultCounts) {
  if (!LoggingApplies(session)) return;
  const std::string& name = session.options.logFileName;
  LogEntry entry{session.run.currentTaskName,
                 session.clock.Now(),
                 session.run.statusDataSource,
                 session.options.deviceName,
                 {}};
  std::copy(resultCounts.begin(), resultCounts.end(), entry.counts.begin());
  const std::string text = LogEntryText(entry);

  session.run.ioError = kFalse;
  const int file = FreeFileNumber(session);
  session.run.ioErrorsQuiet = kTrue;
  OpenFile(session, file, name, kModeAppendText);
  session.run.ioErrorsQuiet = kFalse;
  if (session.run.ioError) {
    ReportFileError(session, "opening log file " + UpperCase(name));
    return;
  }
  // A long Task name, data source or device name may need more than the usual reserve.
  int64_t needed = std::max<int64_t>(kLogSpaceNeeded, static_cast<int64_t>(text.size()));
  if (EnoughDiskSpace(session, name, needed) != DiskSpace::kEnough) {
    session.run.helpItem = kDiskFullHelpItem;
    ErrorBox(session, "Not enough disk space to write log file entry");
    CloseFile(session, file);
    return;
  }
  const int32_t before = FileLength(session, file);
  const bool lengthKnown = !session.run.ioError && before < INT32_MAX;
  // The whole entry goes in one write; the file layer reports a failure itself, and what
  // part of the entry reached the file is cut off again.
  WriteText(session, file, text, false);
  if (session.run.ioError && lengthKnown) {
    session.run.ioErrorsQuiet = kTrue;
    TruncateFile(session, file, before);
    session.run.ioErrorsQuiet = kFalse;
  }
  CloseFile(session, file);
}
