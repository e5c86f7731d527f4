// Fuzz target: any bytes as CM.HLP and as CM.IDX. A topic is found exactly when its marker is
// in the file; its lines come from the file in order, after the marker, hold no "~" and no line
// end, and keep to the line and character limits. Index entries likewise come from the file,
// hold no ":" in their names and keep to the entry limit.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

#include "files/file_access.h"
#include "screen/help_viewer.h"
#include "session/session.h"
#include "support/test_session.h"

namespace {

const std::string& Directory() {
  static const std::string directory = [] {
    // In memory where the machine has it: every run writes and reads the file.
    char pattern[] = "/dev/shm/chipmate-help-fuzz-XXXXXX";
    if (access("/dev/shm", W_OK) != 0)
      std::snprintf(pattern, sizeof pattern, "/tmp/cm-help-fuzz-XXXXXX");
    return std::string(mkdtemp(pattern));
  }();
  return directory;
}

bool HasLineEnd(std::string_view text) {
  return text.find('\r') != std::string_view::npos || text.find('\n') != std::string_view::npos;
}

void CheckTopic(Session& session, std::string_view file, int item) {
  char marker[8];
  std::snprintf(marker, sizeof marker, "~%04d", item);
  const size_t at = file.find(marker);
  const HelpTopic topic = ReadHelpTopic(session, "t:\\fuzz.hlp", item);
  if (topic.status == HelpFileStatus::kCannotOpen) std::abort();
  if ((topic.status == HelpFileStatus::kFound) != (at != std::string_view::npos)) std::abort();
  if (topic.status != HelpFileStatus::kFound) {
    if (!topic.lines.empty()) std::abort();
    return;
  }
  if (static_cast<int>(topic.lines.size()) > kTopicLineLimit) std::abort();
  size_t from = at + 5;
  int characters = 0;
  for (const std::string& line : topic.lines) {
    if (characters >= kTopicCharacterLimit) std::abort();
    if (line.empty() || line.front() != ' ') std::abort();
    const std::string_view text = std::string_view(line).substr(1);
    if (text.find('~') != std::string_view::npos || HasLineEnd(text)) std::abort();
    const size_t found = file.find(text, from);
    if (found == std::string_view::npos) std::abort();
    from = found + text.size();
    characters += static_cast<int>(text.size());
  }
}

void CheckIndex(Session& session, std::string_view file, int indexNumber) {
  const std::string marker = "~" + std::to_string(indexNumber);
  const HelpIndex index = ReadHelpIndex(session, "t:\\fuzz.hlp", indexNumber);
  if (index.status == HelpFileStatus::kCannotOpen) std::abort();
  if ((index.status == HelpFileStatus::kFound) != (file.find(marker) != std::string_view::npos))
    std::abort();
  if (static_cast<int>(index.entries.size()) > kIndexEntryLimit) std::abort();
  size_t from = file.find(marker);
  for (const HelpIndexEntry& entry : index.entries) {
    if (entry.name.find_first_of(":~") != std::string::npos || HasLineEnd(entry.name)) std::abort();
    if (entry.topic < 0 || entry.topic > 9999) std::abort();
    const size_t found = file.find(entry.name, from);
    if (found == std::string_view::npos) std::abort();
    from = found + entry.name.size();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  // The first two bytes choose the help item; the rest is the file.
  const int item = ((data[0] << 8) | data[1]) % 10000;
  const std::string_view file(reinterpret_cast<const char*>(data + 2), size - 2);
  {
    std::ofstream out(Directory() + "/fuzz.hlp", std::ios::binary | std::ios::trunc);
    out.write(file.data(), static_cast<std::streamsize>(file.size()));
  }
  TestSession t;
  t.session.files.drives = ParseDriveMap("t=" + Directory());
  CheckTopic(t.session, file, item);
  CheckTopic(t.session, file, 1);
  CheckIndex(t.session, file, 0);
  CheckIndex(t.session, file, 1);
  CloseAllFiles(t.session);
  return 0;
}
