// Context help: the topics of CM.HLP shown in a scrolling text window, the two indexes of
// CM.IDX, and that text window for other scrolling reports. Help never opens inside help.
#pragma once

#include <string>
#include <vector>

struct Session;

// A topic shows at most this many lines and stops once this many characters were gathered;
// an index holds at most this many entries.
inline constexpr int kTopicLineLimit = 149;
inline constexpr int kTopicCharacterLimit = 2048;
inline constexpr int kIndexEntryLimit = 150;

enum class HelpFileStatus { kFound, kMarkerMissing, kCannotOpen };

struct HelpTopic {
  HelpFileStatus status = HelpFileStatus::kCannotOpen;
  std::vector<std::string> lines;  // each with one blank in front
};
// The topic marked "~" + item in four digits in the help file at path; the first marker wins
// and the topic ends before the next line holding "~" or at the end of the file. File errors
// are never shown.
[[nodiscard]] HelpTopic ReadHelpTopic(Session& session, const std::string& path, int item);

struct HelpIndexEntry {
  std::string name;
  int topic = 0;
};
struct HelpIndex {
  HelpFileStatus status = HelpFileStatus::kCannotOpen;
  std::vector<HelpIndexEntry> entries;
};
// Index indexNumber ("~0" general, "~1" messages) of the index file at path: its lines of
// name ":" topic up to the next line holding "~"; a topic number above 9999 reads as 9999
// (no help).
[[nodiscard]] HelpIndex ReadHelpIndex(Session& session, const std::string& path, int indexNumber);

// Shows topic run.helpItem of CM.HLP; nothing for a negative item or while help is shown.
void ShowHelp(Session& session);
// The help window: the lines scroll under the title until Enter, Esc, Space or "< OK >".
void ShowHelpText(Session& session, const std::string& title,
                  const std::vector<std::string>& lines);
// The index list of CM.IDX; each chosen entry shows its topic, and the list comes back with
// that entry highlighted.
void ShowHelpIndex(Session& session, int indexNumber, const std::string& title);
