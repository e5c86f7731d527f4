// The help text that comes with the program: every help item the code can set has a topic,
// both indexes point at topics, and every topic fits the viewer.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "files/file_errors.h"
#include "screen/help_viewer.h"
#include "session/help_items.h"
#include "session/programmer_types.h"
#include "shell/menu_tables.h"
#include "support/test_session.h"

namespace {

std::string ReadWhole(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

const std::filesystem::path kSource = CHIPMATE_SOURCE_DIR;

// Where each number came from, for the failure message.
using Found = std::map<int, std::string>;

void Add(Found& found, int number, const std::string& where) {
  if (number >= 0 && number != 9999) found.emplace(number, where);
}

// Help items the code sets by number. Names from the help item table are the rule; the shapes
// below are what a bare number would look like, and none may be left:
//   helpItem = 558;   helpItem = static_cast<int16_t>(510);
//   constexpr int16_t kNotReadyHelp = 558;  (a constant with "Help" in its name)
//   fieldHelp = {603, 604, 10, 11};
//   ShowPortError(session, "...", 593);      (a number closing the call of an ...Error routine)
Found BareNumbers() {
  const std::regex assignment(R"(helpItem\s*=\s*(?:static_cast<\w+>\(\s*)?(\d+)\b)");
  const std::regex constant(R"(constexpr\s+(?:int16_t|int)\s+k\w*Help\w*\s*=\s*(\d+))");
  const std::regex fieldHelp(R"(fieldHelp\s*=\s*\{([^}]*\d[^}]*)\})");
  const std::regex errorCall(R"(\b\w*Error\w*\s*\([^;{}]*,\s*(\d{2,4})\s*\)\s*;)");
  Found found;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(kSource / "src")) {
    std::string ext = entry.path().extension().string();
    if (ext != ".cpp" && ext != ".h") continue;
    std::string where = entry.path().lexically_relative(kSource).string();
    if (where.find("src/session/") == 0) continue;  // the records' own defaults
    std::string text = ReadWhole(entry.path());
    for (const std::regex* r : {&assignment, &constant, &fieldHelp, &errorCall})
      for (std::sregex_iterator m(text.begin(), text.end(), *r), end; m != end; ++m)
        if ((*m)[1] != "0" && (*m)[1] != "9999")
          found.emplace(m->position(), where + ": " + m->str());
  }
  return found;
}

// Help items the code builds rather than names: message codes at the end of a message text
// ("... not found~0566") and the algorithm lists (listNumber + 577, + 820: lists 1 and 2).
Found BuiltItems() {
  const std::regex code(R"~("[^"\n]*~(\d{4}))~");
  const std::regex listOffset(R"(listNumber\s*\+\s*(\d+))");
  Found found;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(kSource / "src")) {
    std::string ext = entry.path().extension().string();
    if (ext != ".cpp" && ext != ".h") continue;
    std::string text = ReadWhole(entry.path());
    std::string where = entry.path().lexically_relative(kSource).string();
    for (std::sregex_iterator m(text.begin(), text.end(), code), end; m != end; ++m)
      Add(found, std::stoi((*m)[1]), where);
    if (text.find("helpItem") != std::string::npos)
      for (std::sregex_iterator m(text.begin(), text.end(), listOffset), end; m != end; ++m)
        for (int list : {1, 2}) Add(found, std::stoi((*m)[1]) + list, where);
  }
  return found;
}

// Help items kept in tables rather than written at the place that sets them.
Found TableItems() {
  Found found;
  for (const MenuTitleRow& title : kMenuTitles) Add(found, title.helpItem, "menu titles");
  for (const auto& items : kMenuItems)
    for (const MenuItemRow& item : items)
      if (!item.text.empty()) Add(found, item.helpItem, "menu items");
  for (const FileErrorText& row : FILE_ERROR_TEXTS) Add(found, row.helpItem, "file errors");
  for (const ProgrammerTypeRow& row : kProgrammerTypeRows)
    if (row.selectable) Add(found, 3000 + row.type, "programmer types");
  // The boxes' buttons and the Help menu's own topics.
  for (int n : {10, 11, 12, 1500, 1510, 1520}) Add(found, n, "help viewer");
  // The programmer's error messages name their help items in CM.ERR (columns 4-7).
  std::istringstream err(ReadWhole(kSource / "data/CM.ERR"));
  for (std::string line; std::getline(err, line);)
    if (line.size() > 8 && line[2] == ' ' && std::isdigit(static_cast<unsigned char>(line[3])))
      Add(found, std::stoi(line.substr(3, 4)), "CM.ERR");
  return found;
}

struct HelpContentTest : ::testing::Test {
  TestSession t;
  Session& s = t.session;
  void SetUp() override { s.files.drives = ParseDriveMap("s=" + (kSource / "data").string()); }
  std::set<int> Markers() {
    std::set<int> markers;
    std::string text = ReadWhole(kSource / "data/CM.HLP");
    const std::regex marker(R"((?:^|\n)~(\d{4}))");
    for (std::sregex_iterator m(text.begin(), text.end(), marker), end; m != end; ++m)
      EXPECT_TRUE(markers.insert(std::stoi((*m)[1])).second) << "marker twice: " << (*m)[1];
    return markers;
  }
};

}  // namespace

TEST_F(HelpContentTest, NoHelpItemIsWrittenAsABareNumber) {
  for (const auto& [position, what] : BareNumbers())
    ADD_FAILURE() << what << ": name it from session/help_items.h";
  // The scan still sees the shapes it looks for.
  EXPECT_FALSE(BuiltItems().empty());
  Found tables = TableItems();
  for (int n : {20, 161, 551, 3005, 3075, 1101}) EXPECT_TRUE(tables.count(n)) << n;
}

TEST_F(HelpContentTest, EveryHelpItemOfTheProgramHasATopic) {
  std::set<int> markers = Markers();
  Found all = BuiltItems();
  all.merge(TableItems());
  for (const HelpItemRow& row : kHelpItems) Add(all, row.number, "help item table");
  for (const auto& [number, where] : all)
    EXPECT_TRUE(markers.count(number))
        << "help item " << number << " (" << where << ") has no topic in data/CM.HLP";
}

TEST_F(HelpContentTest, TopicsFitTheViewer) {
  std::string text = ReadWhole(kSource / "data/CM.HLP");
  EXPECT_EQ(std::regex_search(text, std::regex("[^\r]\n")), false) << "every line ends with CR LF";
  for (int item : Markers()) {
    SCOPED_TRACE("topic " + std::to_string(item));
    HelpTopic topic = ReadHelpTopic(s, "s:\\cm.hlp", item);
    ASSERT_EQ(topic.status, HelpFileStatus::kFound);
    EXPECT_FALSE(topic.lines.empty());
    EXPECT_LT(static_cast<int>(topic.lines.size()), kTopicLineLimit) << "cut by the line limit";
    int characters = 0;
    for (const std::string& line : topic.lines) {
      characters += static_cast<int>(line.size()) - 1;
      EXPECT_LE(line.size(), 68u) << "wider than the help window: " << line;
    }
    EXPECT_LT(characters, kTopicCharacterLimit - 80) << "close to the character limit";
  }
}

TEST_F(HelpContentTest, IndexesPointAtTopicsAndListThemAll) {
  std::set<int> markers = Markers();
  std::set<int> listed;
  for (int index : {0, 1}) {
    SCOPED_TRACE("index " + std::to_string(index));
    HelpIndex entries = ReadHelpIndex(s, "s:\\cm.idx", index);
    ASSERT_EQ(entries.status, HelpFileStatus::kFound);
    EXPECT_FALSE(entries.entries.empty());
    EXPECT_LT(static_cast<int>(entries.entries.size()), kIndexEntryLimit);
    for (const HelpIndexEntry& e : entries.entries) {
      EXPECT_TRUE(markers.count(e.topic)) << e.name << " -> " << e.topic;
      listed.insert(e.topic);
    }
  }
  for (int item : markers) EXPECT_TRUE(listed.count(item)) << "topic " << item << " in no index";
  EXPECT_EQ(std::regex_search(ReadWhole(kSource / "data/CM.IDX"), std::regex("[^\r]\n")), false);
}
