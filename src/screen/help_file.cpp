// Reading CM.HLP topics and CM.IDX indexes: marker search, topic limits, index entries.
#include <cstdio>

#include "files/file_access.h"
#include "screen/help_viewer.h"
#include "session/session.h"
#include "text/text_helpers.h"

namespace {

// Opens the file at the first occurrence of marker with the marker line read; 0 when the
// marker is absent, -1 when the file cannot be read. File errors stay quiet: the viewer
// shows its own messages.
int OpenAtMarker(Session& session, const std::string& path, const std::string& marker) {
  Flag quiet = session.run.ioErrorsQuiet;
  session.run.ioErrorsQuiet = kTrue;
  int result = -1;
  int32_t position = FindTextInFile(session, path, marker);
  int number = FreeFileNumber(session);
  if (position == 0) {
    result = 0;
  } else if (position > 0 && number != 0) {
    OpenFile(session, number, path, kModeReadText);
    if (session.run.ioError == kFalse) SeekFile(session, number, position);
    if (session.run.ioError == kFalse) (void)ReadLine(session, number);
    if (session.run.ioError == kFalse) {
      result = number;
    } else {
      CloseFile(session, number);
    }
  }
  session.run.ioError = kFalse;
  session.run.ioErrorsQuiet = quiet;
  return result;
}

HelpFileStatus StatusOf(int opened) {
  if (opened > 0) return HelpFileStatus::kFound;
  return opened == 0 ? HelpFileStatus::kMarkerMissing : HelpFileStatus::kCannotOpen;
}

// The next line, or false at the end of the file (or when it cannot be read).
bool NextLine(Session& session, int number, std::string& line) {
  Flag quiet = session.run.ioErrorsQuiet;
  session.run.ioErrorsQuiet = kTrue;
  bool got = !EndOfFile(session, number) && session.run.ioError == kFalse;
  if (got) line = ReadLine(session, number);
  got = got && session.run.ioError == kFalse;
  session.run.ioError = kFalse;
  session.run.ioErrorsQuiet = quiet;
  return got;
}

// The topic an index entry names. Markers have four digits, so a larger number names no
// topic: it reads as the item without help rather than wrap round to another topic.
int LeadingTopic(std::string_view text) {
  constexpr int kNoTopic = 9999;
  std::string digits = Trim(text);
  int value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') break;
    value = value * 10 + (c - '0');
    if (value > kNoTopic) return kNoTopic;
  }
  return value;
}

}  // namespace

HelpTopic ReadHelpTopic(Session& session, const std::string& path, int item) {
  char marker[8];
  std::snprintf(marker, sizeof marker, "~%04d", item % 10000);
  HelpTopic topic;
  int number = OpenAtMarker(session, path, marker);
  topic.status = StatusOf(number);
  if (number <= 0) return topic;
  int characters = 0;
  std::string line;
  while (static_cast<int>(topic.lines.size()) < kTopicLineLimit &&
         characters < kTopicCharacterLimit && NextLine(session, number, line)) {
    if (line.find('~') != std::string::npos) break;
    topic.lines.push_back(" " + line);
    characters += static_cast<int>(line.size());
  }
  CloseFile(session, number);
  return topic;
}

HelpIndex ReadHelpIndex(Session& session, const std::string& path, int indexNumber) {
  HelpIndex index;
  int number = OpenAtMarker(session, path, "~" + std::to_string(indexNumber));
  index.status = StatusOf(number);
  if (number <= 0) return index;
  std::string line;
  while (static_cast<int>(index.entries.size()) < kIndexEntryLimit &&
         NextLine(session, number, line)) {
    if (line.find('~') != std::string::npos) break;
    size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    index.entries.push_back({Trim(line.substr(0, colon)), LeadingTopic(line.substr(colon + 1))});
  }
  CloseFile(session, number);
  return index;
}
