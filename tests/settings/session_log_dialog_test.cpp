/*
 * Drives the session logging dialog with scripted keys and one mouse click, then checks the flag
 * and file name it hands back. Each test queues its input, calls Run, and reads either the last
 * screen presented or the collected pictures of earlier ones. The flag and name are passed by
 * reference and change only when the dialog is accepted. A typed name is checked and completed on
 * the way out of its field or on accepting, while Esc and Cancel skip that check.
 */
#include "settings/session_log_dialog.h"

#include <gtest/gtest.h>

#include "screen/keys.h"
#include "screen/prompts.h"
#include "session/session.h"
#include "support/fake_clock.h"
#include "support/fake_console.h"
#include "support/screen_dump.h"

namespace {

// Keeps every screen presented, so a message box that has closed again can be read back.
class RecordingConsole : public FakeConsole {
 public:
  using FakeConsole::FakeConsole;
  // The base class presents first, so its own record of the screen stays up to date; the picture
  // is then added to the text.
  void Present(const CellScreen& screen) override {
    FakeConsole::Present(screen);
    pictures += ScreenPicture(screen);
  }
  // Grows over successive runs within a test, so a search for something absent needs it cleared if
  // an earlier run showed it.
  std::string pictures;
};

// The members are built in order: the console needs the clock, and the session needs both, so
// their declarations must not be swapped.
struct SessionLoggingDialogTest : ::testing::Test {
  FakeClock clock;
  RecordingConsole console{clock};
  Session s{clock, console};
  Flag enabled = kFalse;
  std::string name = "cm.log";

  void Run() {
    // A known help item, so that a test can tell whether the dialog put it back on closing.
    s.run.helpItem = 28;
    SessionLoggingDialog(s, enabled, name);
    EXPECT_TRUE(console.ScriptDone());
    EXPECT_FALSE(console.ranDry);
    EXPECT_EQ(s.screen.windowDepth, 0);
  }
};

// Fields: 1 Enabled, 2 Disabled, 3 the file name, 4 OK, 5 Cancel. The window's inside starts
// at screen column 7, row 9.
TEST_F(SessionLoggingDialogTest, SwitchesLoggingAndKeepsTheName) {
  // Focus starts on the option in force. With Disabled selected, Left and Right both end on
  // Enabled, as the pair wraps round. In the "OK after Tab" case, Right selects Disabled, the
  // first Tab reaches the name and the second reaches OK.
  const struct {
    const char* what;
    Flag before;
    std::vector<int> keys;
    Flag after;
  } cases[] = {
      {"Left selects Enabled", kFalse, {kLeft, kEnter}, kTrue},
      {"Right wraps to Enabled", kFalse, {kRight, kEnter}, kTrue},
      {"Down selects Disabled", kTrue, {kDown, kEnter}, kFalse},
      {"OK after Tab", kTrue, {kRight, kTab, kTab, kEnter}, kFalse},
      {"Esc changes nothing", kFalse, {kLeft, kEsc}, kFalse},
      {"Cancel changes nothing", kTrue, {kRight, kTab, kTab, kTab, kEnter}, kTrue},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    enabled = c.before;
    for (int key : c.keys) console.Keys({key});
    Run();
    EXPECT_EQ(enabled, c.after);
    EXPECT_EQ(name, "cm.log");
    EXPECT_EQ(s.run.helpItem, 28);
  }
}

TEST_F(SessionLoggingDialogTest, WindowLabelsAndPrompts) {
  // Tab moves to the file name so that its prompt is on the bottom row in the last picture.
  console.Keys({kTab, kEsc});
  Run();
  EXPECT_NE(ScreenRow(console.shown, 8, 6, 76).find(" Session Data Logging "), std::string::npos);
  EXPECT_EQ(ScreenRow(console.shown, 10, 9, 21), "Data Logging:");
  EXPECT_NE(ScreenRow(console.shown, 10, 24, 45).find("Enabled"), std::string::npos);
  EXPECT_NE(ScreenRow(console.shown, 10, 37, 50).find("Disabled"), std::string::npos);
  EXPECT_EQ(ScreenRow(console.shown, 12, 9, 16), "Log File");
  EXPECT_EQ(ScreenRow(console.shown, 13, 9, 14), "cm.log");
  EXPECT_EQ(ScreenRow(console.shown, 13, 73, 73), "\x19");
  // AttrAt takes the column before the row, the reverse of ScreenRow, so this is the same cell as
  // in the line above.
  EXPECT_EQ(AttrAt(console.shown, 73, 13), 23);
  EXPECT_EQ(ScreenRow(console.shown, 16, 28, 33), "< OK >");
  EXPECT_EQ(ScreenRow(console.shown, 16, 46, 55), "< Cancel >");
  EXPECT_EQ(ScreenRow(console.shown, 25, 2, 57), PROMPT_FILENAME);
}

TEST_F(SessionLoggingDialogTest, ANameIsCompletedWithTheLogExtension) {
  // Typing replaces the old name instead of adding to it. The result is in lower case, and ".log"
  // is added only where no extension was typed.
  const struct {
    std::string typed;
    std::string stored;
  } cases[] = {
      {"RESULTS", "results.log"},
      {"c:\\LOGS\\run.log", "c:\\logs\\run.log"},
      {"", ""},  // no file: logging writes nothing
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    name = "cm.log";
    console.Keys({kTab});
    // Typing nothing would leave "cm.log" in place, so its six characters are deleted one by one.
    if (c.typed.empty())
      for (int k = 0; k < 6; ++k) console.Keys({kDelete});
    console.Type(c.typed);
    console.Keys({kEnter});
    Run();
    EXPECT_EQ(name, c.stored);
    EXPECT_EQ(console.pictures.find("Bad file"), std::string::npos);
  }
}

TEST_F(SessionLoggingDialogTest, ABadNameIsShownEmptiedAndRefocused) {
  console.Keys({kTab});
  console.Type("a+b");
  console.Keys({kTab});    // leaving the field: the check fails
  console.Keys({kEnter});  // closes the message box
  console.Type("good");    // back in the emptied field
  console.Keys({kEnter});
  Run();
  EXPECT_NE(console.pictures.find("Bad file specification"), std::string::npos);
  EXPECT_EQ(name, "good.log");

  // The name is now "good.log". The failed check empties the field, so the last Enter accepts an
  // empty name instead of bringing the old one back.
  console.Keys({kTab});
  console.Type("a+b");
  console.Keys({kTab, kEnter, kEnter});  // refused, box closed, accepted with the field empty
  Run();
  EXPECT_EQ(name, "");
}

TEST_F(SessionLoggingDialogTest, ABadNameRefusesTheAcceptAndCancelSkipsTheCheck) {
  console.Keys({kTab});
  console.Type("a+b");
  console.Keys({kEnter, kEnter, kEsc});  // refused, box closed, then left
  Run();
  EXPECT_NE(console.pictures.find("Bad file specification"), std::string::npos);
  EXPECT_EQ(name, "cm.log");

  // The first half has already recorded the message box, which would make the search below find
  // it.
  console.pictures.clear();
  console.Keys({kTab});
  console.Type("a+b");
  // Column 48 lies within the button, which spans columns 46 to 55 of row 16.
  console.Click(48, 16);  // straight onto "< Cancel >"
  Run();
  EXPECT_EQ(console.pictures.find("Bad file specification"), std::string::npos);
  EXPECT_EQ(name, "cm.log");
}

}  // namespace
