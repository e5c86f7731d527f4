/*
 * Runs the help viewer, the two help indexes and the non-default settings report against small
 * files written for each test. A test writes CM.HLP or CM.IDX into a scratch directory that the
 * session sees as drive T:, queues the keys or clicks, and only then makes the call, which uses up
 * the script before it returns. Two pictures are compared afterwards: t.console.shown still holds
 * what the viewer displayed, while s.cells is the session's screen after the windows have closed.
 * The reading functions are also called directly, to check parsing and limits without a window.
 */
#include "screen/help_viewer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "screen/keys.h"
#include "screen/status_line.h"
#include "screen/window_stack.h"
#include "settings/non_default_report.h"
#include "support/screen_dump.h"
#include "support/test_session.h"

namespace {

// A session on a main window whose program files directory is a scratch directory (drive T:).
struct HelpTest : ::testing::Test {
  TestSession t;
  Session& s = t.session;
  std::string dir;
  // The single window, the help marker and the prompt set up here are the state that
  // ExpectBackAsBefore compares with, so a change here has to be made there too.
  void SetUp() override {
    // mkdtemp writes the final name over the X characters, so this must be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/chipmate-help-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
    s.files.drives = ParseDriveMap("t=" + dir);
    s.run.filesDirectory = "t:\\";
    OpenWindow(s, 1, 1, 80, 24, 48, 7, false);
    ShowHelpMarker(s);
    ShowPrompt(s, "Before help");
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  // Binary mode keeps the CR LF pairs as given. The temporary stream closes at the end of the
  // statement, so the whole file is on disk before the code under test opens it. A second call
  // with the same name replaces the contents.
  void Write(const std::string& name, const std::string& bytes) {
    std::ofstream(dir + "/" + name, std::ios::binary) << bytes;
  }
  std::string Shown() { return ScreenPicture(t.console.shown); }
  // Checks that help left no trace: its window is gone, the flag against nested help is cleared,
  // and the prompt and the F1 marker are back. The marker is read from s.cells, because the
  // console's last picture may still be that of the viewer.
  void ExpectBackAsBefore() {
    EXPECT_EQ(s.screen.windowDepth, 1);
    EXPECT_EQ(s.screen.helpActive, kFalse);
    EXPECT_EQ(s.screen.statusPrompt, "Before help");
    EXPECT_EQ(ScreenRow(s.cells, 25, 66, 80), "   < F1=Help > ");
    EXPECT_FALSE(t.console.ranDry) << "the script did not end the viewer";
  }
};

std::string Lines(std::initializer_list<std::string> lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// Each oddity here serves a case of TopicLookup: text before the first marker, 0007 next to the
// similar 0070, a second 0007, a tilde in the middle of a line, and a last line without CR LF.
const std::string kTopics =
    Lines({"Preface text, not a topic", "~0007 Seven", "Seven, first line", "Seven, second line",
           "~0070 Seventy", "Seventy text", "~0007 A later copy of seven", "Never shown",
           "~0100 Mid-line markers end topics too", "Before", "ends at a ~ anywhere", "After"}) +
    "~0200 The last topic\r\nLast A\r\nLast B";

}  // namespace

// The number is looked up as a four-digit marker, so 7 finds ~0007 and not ~0070, and the first of
// two equal markers wins. The rest of the marker's line is not part of the topic, and each text
// line gets a leading blank. For item 100 the line with the tilde is dropped whole, which leaves
// only " Before".
TEST_F(HelpTest, TopicLookup) {
  Write("CM.HLP", kTopics);
  const struct {
    int item;
    HelpFileStatus status;
    std::vector<std::string> lines;
  } cases[] = {
      {7, HelpFileStatus::kFound, {" Seven, first line", " Seven, second line"}},
      {70, HelpFileStatus::kFound, {" Seventy text"}},
      {100, HelpFileStatus::kFound, {" Before"}},
      {200, HelpFileStatus::kFound, {" Last A", " Last B"}},  // ends at the end of the file
      {8, HelpFileStatus::kMarkerMissing, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("item " + std::to_string(c.item));
    HelpTopic topic = ReadHelpTopic(s, "t:\\cm.hlp", c.item);
    EXPECT_EQ(topic.status, c.status);
    EXPECT_EQ(topic.lines, c.lines);
  }
  EXPECT_EQ(ReadHelpTopic(s, "t:\\none.hlp", 7).status, HelpFileStatus::kCannotOpen);
  EXPECT_TRUE(s.run.pendingMessage.empty()) << "file errors of the look-up stay quiet";
}

TEST_F(HelpTest, MarkerAcrossTheFirstReadBorderIsFound) {
  // "~0042" starts at byte 2046 (0-based), so the first 2048-byte piece holds only "~0".
  std::string text = std::string(2044, 'x') + "\r\n~0042 Split\r\nFound me\r\n";
  // Guards the set-up: if the filler length were changed, the marker would no longer straddle the
  // border and the test would pass without testing it.
  ASSERT_EQ(text.find("~0042"), 2046u);
  Write("CM.HLP", text);
  HelpTopic topic = ReadHelpTopic(s, "t:\\cm.hlp", 42);
  EXPECT_EQ(topic.status, HelpFileStatus::kFound);
  EXPECT_EQ(topic.lines, std::vector<std::string>{" Found me"});
}

TEST_F(HelpTest, TopicLimits) {
  std::string shortLines = "~0001\r\n";
  for (int k = 1; k <= 200; ++k) shortLines += "line " + std::to_string(k) + "\r\n";
  std::string longLines = "~0002\r\n";
  for (int k = 1; k <= 40; ++k)
    longLines += std::string(100, static_cast<char>('a' + k % 26)) + "\r\n";
  Write("CM.HLP", shortLines + longLines);
  HelpTopic topic = ReadHelpTopic(s, "t:\\cm.hlp", 1);
  // The first 149 short lines hold 9 x 6 + 90 x 7 + 50 x 8 = 1084 characters, well below the 2000
  // that topic 2 reaches, so it is the line limit that cuts here.
  ASSERT_EQ(topic.lines.size(), 149u);
  EXPECT_EQ(topic.lines.back(), " line 149");
  // 20 lines hold 2000 characters, so a 21st is read; then 2100 stops it.
  EXPECT_EQ(ReadHelpTopic(s, "t:\\cm.hlp", 2).lines.size(), 21u);
}

// An entry is the trimmed text before the colon and the number after it; leading zeros and
// trailing words do not matter, so ":0034 trailing" gives 34. A line without a colon is skipped,
// and the next marker ends the index, which keeps Gamma out of index 0.
TEST_F(HelpTest, IndexParsing) {
  std::string text = Lines({"~0 General index", "Alpha topic: 12", "a line without colon",
                            "  Beta :0034 trailing", "~1 Messages", "Gamma:500"});
  for (int k = 0; k < 160; ++k) text += "Entry " + std::to_string(k) + ":" + std::to_string(k);
  Write("CM.IDX", text);
  HelpIndex general = ReadHelpIndex(s, "t:\\cm.idx", 0);
  EXPECT_EQ(general.status, HelpFileStatus::kFound);
  ASSERT_EQ(general.entries.size(), 2u);
  EXPECT_EQ(general.entries[0].name, "Alpha topic");
  EXPECT_EQ(general.entries[0].topic, 12);
  EXPECT_EQ(general.entries[1].name, "Beta");
  EXPECT_EQ(general.entries[1].topic, 34);
  EXPECT_EQ(ReadHelpIndex(s, "t:\\cm.idx", 2).status, HelpFileStatus::kMarkerMissing);
  // A topic number beyond the four digits of a marker names no topic: it reads as "no help"
  // instead of wrapping round to some other topic when it becomes a help item.
  Write("CM.IDX", Lines({"~0", "Huge:70511", "Largest:9999", "Six digits:123456"}));
  HelpIndex huge = ReadHelpIndex(s, "t:\\cm.idx", 0);
  ASSERT_EQ(huge.entries.size(), 3u);
  // Cut to the 16 bits of a help item, 70511 would become 4975 and 123456 would become -7616,
  // which would disable help altogether.
  for (const HelpIndexEntry& entry : huge.entries) EXPECT_EQ(entry.topic, 9999) << entry.name;

  std::string many = "~1\r\n";
  for (int k = 0; k < 160; ++k)
    many += "Entry " + std::to_string(k) + ":" + std::to_string(k) + "\r\n";
  Write("CM.IDX", many);
  HelpIndex messages = ReadHelpIndex(s, "t:\\cm.idx", 1);
  // The 160 entries are numbered from 0, so the 150 that are kept end with topic 149.
  ASSERT_EQ(messages.entries.size(), 150u);
  EXPECT_EQ(messages.entries.back().topic, 149);
}

TEST_F(HelpTest, ShowHelpShowsTheTopicInTheHelpWindow) {
  Write("CM.HLP", kTopics);
  s.run.helpItem = 7;
  t.console.Keys({kEsc});
  ShowHelp(s);
  const CellScreen& shown = t.console.shown;
  EXPECT_NE(ScreenRow(shown, 4).find(" Chipmate Help "), std::string::npos);
  // AttrAt takes the column before the row, whereas ScreenRow takes the row first and then the
  // column range.
  EXPECT_EQ(AttrAt(shown, 40, 4), 30) << "the title";
  EXPECT_EQ(ScreenRow(shown, 5, 7, 74), std::string(68, ' ')) << "the browser's empty first line";
  EXPECT_EQ(ScreenRow(shown, 6, 7, 25), " Seven, first line ");
  EXPECT_EQ(ScreenRow(shown, 7, 7, 25), " Seven, second line");
  EXPECT_EQ(AttrAt(shown, 10, 6), 23);
  EXPECT_EQ(ScreenRow(shown, 21, 37, 42), "< OK >");
  EXPECT_EQ(AttrAt(shown, 37, 21), 31);
  EXPECT_EQ(AttrAt(shown, 20, 21), 23) << "no shadow inside the window";
  // 195 and 180 are the left and right T pieces of code page 437: a rule on row 20 joins the frame
  // and separates the text from the button.
  EXPECT_EQ(shown.At(6, 20).ch, 195);
  EXPECT_EQ(shown.At(75, 20).ch, 180);
  EXPECT_EQ(shown.At(6, 22).ch, 192) << "outer frame bottom";
  EXPECT_EQ(ScreenRow(shown, 25, 2, 25), "Press Enter to exit Help");
  EXPECT_EQ(ScreenRow(shown, 25, 68, 80), std::string(13, ' ')) << "help marker hidden";
  ExpectBackAsBefore();
}

TEST_F(HelpTest, HelpWindowEndsByKeyOrByOk) {
  Write("CM.HLP", kTopics);
  const struct {
    const char* what;
    std::function<void(FakeConsole&)> script;
  } cases[] = {
      {"Enter", [](FakeConsole& c) { c.Keys({kEnter}); }},
      {"Space", [](FakeConsole& c) { c.Keys({kSpace}); }},
      {"scrolling, then Esc",
       [](FakeConsole& c) {
         c.Keys({kPgDn, kDown, kUp, kEsc});
       }},
      {"a click on < OK >", [](FakeConsole& c) { c.Click(39, 21); }},
      {"the right button, with right button help",
       [](FakeConsole& c) {
         // A right click is two mouse states, button mask 2 for the press and 0 for the release.
         c.MouseAt(2, 20, 10);
         c.MouseAt(0, 20, 10);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // All cases share one session, so the item and the option are set again before each call.
    s.run.helpItem = 70;
    s.options.rightButtonHelp = kTrue;
    c.script(t.console);
    ShowHelp(s);
    // Catches a viewer that closes too early and would leave keys for the next case; the ranDry
    // check in ExpectBackAsBefore catches one that closes too late.
    EXPECT_TRUE(t.console.ScriptDone());
    ExpectBackAsBefore();
  }
}

TEST_F(HelpTest, HelpNeverOpensInsideHelp) {
  Write("CM.HLP", kTopics);
  s.run.helpItem = 7;
  // F1 inside the viewer opens nothing, so the one Esc closes the only help window.
  t.console.Keys({kF1, kEsc});
  ShowHelp(s);
  ExpectBackAsBefore();
  // Sets the flag by hand to stand for a call from inside help. An unchanged count of presents
  // proves that nothing was drawn, not even for a moment.
  s.screen.helpActive = kTrue;
  int presents = t.console.presents;
  ShowHelp(s);
  EXPECT_EQ(t.console.presents, presents);
  // Cleared again so that the negative item is the only reason left for the next call to do
  // nothing.
  s.screen.helpActive = kFalse;
  s.run.helpItem = -1;
  ShowHelp(s);
  EXPECT_EQ(t.console.presents, presents) << "a negative help item disables help";
}

TEST_F(HelpTest, FailuresEndInAClearMessage) {
  const struct {
    const char* what;
    bool writeFile;
    int item;
    const char* message;
  } cases[] = {
      {"no help file", false, 7, "Help file CM.HLP not found"},
      {"no marker", true, 8, "Help information for item 8 not found"},
      {"no help for the context", true, 9999, "No help available"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The first case needs the file to be absent, and removing a file that does not exist is no
    // error here.
    std::filesystem::remove(dir + "/CM.HLP");
    if (c.writeFile) Write("CM.HLP", kTopics);
    s.run.helpItem = static_cast<int16_t>(c.item);
    t.console.Keys({kEnter});
    ShowHelp(s);
    EXPECT_NE(Shown().find(c.message), std::string::npos) << Shown();
    ExpectBackAsBefore();
  }
}

TEST_F(HelpTest, IndexComesBackWithTheLastChosenEntryHighlighted) {
  Write("CM.HLP", kTopics);
  Write("CM.IDX", Lines({"~0", "Seven:7", "Seventy:70", "Last:200", "~1", "Other:7"}));
  // Choose the second entry, close its topic, then leave the list.
  t.console.Keys({kDown, kEnter, kEsc, kEsc});
  ShowHelpIndex(s, 0, "General Help Index");
  EXPECT_TRUE(t.console.ScriptDone());
  const CellScreen& shown = t.console.shown;
  int row = 0;
  for (int r = 1; r <= 24 && row == 0; ++r)
    if (ScreenRow(shown, r).find("  Seventy") != std::string::npos) row = r;
  ASSERT_NE(row, 0) << Shown();
  // find counts from 0 and screen columns count from 1.
  int column = static_cast<int>(ScreenRow(shown, row).find("Seventy")) + 1;
  EXPECT_NE(AttrAt(shown, column, row), AttrAt(shown, column, row - 1))
      << "Seventy is highlighted, Seven above it is not";
  // The entries above and below have equal colours, so the difference just checked comes from the
  // highlight. The index needs its third entry for this.
  EXPECT_EQ(AttrAt(shown, column, row - 1), AttrAt(shown, column, row + 1));
  EXPECT_NE(Shown().find("General Help Index"), std::string::npos);
  EXPECT_EQ(s.screen.windowDepth, 1);
  EXPECT_EQ(s.screen.statusPrompt, "Before help");
}

TEST_F(HelpTest, IndexFailures) {
  // The scratch directory is still empty, so the first call fails on opening the file; the second
  // finds the file but no ~1 marker in it.
  t.console.Keys({kEnter});
  ShowHelpIndex(s, 0, "General Help Index");
  EXPECT_NE(Shown().find("Help index file CM.IDX not found"), std::string::npos) << Shown();
  EXPECT_EQ(s.run.helpItem, 551);
  Write("CM.IDX", Lines({"~0", "Seven:7"}));
  t.console.Keys({kEnter});
  ShowHelpIndex(s, 1, "Messages Help Index");
  EXPECT_NE(Shown().find("Help index 1 not found in CM.IDX"), std::string::npos) << Shown();
  EXPECT_EQ(s.screen.windowDepth, 1);
  EXPECT_FALSE(t.console.ranDry);
}

TEST_F(HelpTest, NonDefaultReportUsesTheHelpWindow) {
  // One parameter moved off its default gives the report something to list.
  s.parameters.securityOption = 2;
  t.console.Keys({kEsc});
  EXPECT_TRUE(ReportNonDefaults(s, true));
  const CellScreen& shown = t.console.shown;
  EXPECT_NE(ScreenRow(shown, 4).find(" Non-Default Settings "), std::string::npos) << Shown();
  // Two empty lines (the browser's own and the report's), then the emphasised heading.
  EXPECT_EQ(ScreenRow(shown, 7, 7, 62), " The following parameters are set to non-default values:");
  EXPECT_EQ(AttrAt(shown, 10, 7), 0x1F);
  EXPECT_EQ(ScreenRow(shown, 9, 7, 11), "   \xFE ");
  // The report leaves a negative help item, with which ShowHelp does nothing.
  EXPECT_EQ(s.run.helpItem, -1);
  EXPECT_EQ(ScreenRow(s.cells, 25, 66, 80), "   < F1=Help > ");
}
