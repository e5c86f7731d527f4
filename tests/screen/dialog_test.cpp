/*
 * Runs whole dialogs from scripted keys and checks the status, the field texts, the current field
 * and the screen that was presented last. The keys are queued before RunDialogLoop is called,
 * because it returns only when one of them ends the dialog: 0 for accepted, -1 for left. Field
 * values and the picture are read before CloseDialog. Some tests compare the screen with a stored
 * golden picture instead of single cells.
 */
#include "screen/dialog.h"

#include <gtest/gtest.h>

#include "screen/boxes.h"
#include "screen/keys.h"
#include "screen/prompts.h"
#include "screen/status_line.h"
#include "screen/window_stack.h"
#include "support/golden.h"
#include "support/screen_dump.h"
#include "support/test_session.h"

namespace {

// A small dialog: 1 decimal count (at most 100), 2 a check box, 3 a text field,
// 4 "< OK >", 5 "< Cancel >".
struct DialogTest : ::testing::Test {
  TestSession t;
  // Refers into t, so it has to be declared after it.
  Session& s = t.session;
  Dialog d;
  // Counts the calls of validate; SetUp does not set it back to 0.
  int checks = 0;
  // Runs before each test, and the table tests call it again for every case. It therefore first
  // closes the windows that are still open, then builds the main window and the dialog anew.
  void SetUp() override {
    while (s.screen.windowDepth > 0) CloseWindow(s);
    // Drops the callbacks and field numbers of the case before.
    d = Dialog{};
    OpenWindow(s, 1, 1, 80, 24, 48, 7, false);
    OpenDialog(s, "Counts", 50, 10, 113);
    // Fields are numbered from 1 in the order they are added, and the scripts and validate count
    // on that order.
    AddEntry(s, 2, 1, "Count:", 3, kEntryAsTyped, DIGITS_DECIMAL, "5");
    AddCheck(s, 2, 3, "Loud", false);
    AddEntry(s, 2, 4, "Name:", 8, kEntryUpper, "", "");
    d.okField = AddOkButton(s, 10, 6, 113);
    d.cancelField = AddPlainButton(s, 30, 6, "< Cancel >", 113);
    d.helpItem = 77;
    // Captures the fixture to count calls. On a refusal it puts "5" back before it returns false,
    // so the field holds an acceptable text when the focus returns to it.
    d.validate = [this](Session& session, int field) {
      ++checks;
      // The leading "0" lets an empty field read as 0, where std::stoi would throw on an empty
      // string; "500" becomes "0500", which is 500 and refused.
      if (field != 1 || std::stoi("0" + EntryValue(session, 1)) <= 100) return true;
      SetFieldText(session, 1, "5");
      return false;
    };
  }
};

}  // namespace

// Three tabs lead from field 1 to the OK button, four to Cancel. The typed text replaces the
// initial "5", and leaving the dialog does not bring the old text back: the count is still "42"
// after Esc.
TEST_F(DialogTest, AcceptAndCancel) {
  const struct {
    const char* what;
    std::string typed;
    std::vector<int> keys;
    int status;
    std::string count;
  } cases[] = {
      {"Enter accepts", "50", {kEnter}, 0, "50"},
      {"OK accepts", "42", {kTab, kTab, kTab, kEnter}, 0, "42"},
      {"Cancel leaves", "42", {kTab, kTab, kTab, kTab, kEnter}, -1, "42"},
      {"Esc leaves", "42", {kEsc}, -1, "42"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    t.console.Type(c.typed);
    for (int k : c.keys) t.console.Keys({k});
    EXPECT_EQ(RunDialogLoop(s, d), c.status);
    EXPECT_EQ(EntryValue(s, 1), c.count);
    EXPECT_EQ(s.run.helpItem, 77);
    CloseDialog(s, d);
    // Only the main window from SetUp is left.
    EXPECT_EQ(s.screen.windowDepth, 1);
    EXPECT_FALSE(t.console.ranDry);
  }
}

TEST_F(DialogTest, AFieldThatFailsItsCheckGetsTheFocusBack) {
  t.console.Type("500");
  t.console.Keys({kTab});  // leaving: refused, the old text is back and field 1 current
  t.console.Type("7");
  t.console.Keys({kEnter});
  // The result is "7" and not "57": after the refusal the first typed character replaces the
  // restored text.
  EXPECT_EQ(RunDialogLoop(s, d), 0);
  EXPECT_EQ(EntryValue(s, 1), "7");
  EXPECT_EQ(CurrentField(s), 1);
}

TEST_F(DialogTest, AcceptingChecksEveryFieldFirst) {
  t.console.Type("999");
  // The refused Enter leaves the dialog open, so Esc is needed to end it and the status is -1.
  t.console.Keys({kEnter, kEsc});
  EXPECT_EQ(RunDialogLoop(s, d), -1);
  EXPECT_EQ(EntryValue(s, 1), "5");
  EXPECT_GE(checks, 1);
}

TEST_F(DialogTest, PromptAndCursorFollowTheFieldKind) {
  const struct {
    int tabs;
    const char* prompt;
    bool cursor;
  } cases[] = {{0, PROMPT_DECIMAL, true},
               {1, PROMPT_CHECK, false},
               {2, PROMPT_TEXT, true},
               {3, PROMPT_OK, false},
               {4, PROMPT_CANCEL, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.prompt);
    SetUp();
    for (int i = 0; i < c.tabs; ++i) t.console.Keys({kTab});
    t.console.Keys({kEsc});
    EXPECT_EQ(RunDialogLoop(s, d), -1);
    std::string prompt = c.prompt;
    // The last column is inclusive, so a prompt of n characters fills columns 2 to n + 1.
    EXPECT_EQ(ScreenRow(t.console.shown, 25, 2, 1 + static_cast<int>(prompt.size())), prompt);
    EXPECT_EQ(t.console.shown.cursorVisible, c.cursor);
    CloseDialog(s, d);
  }
}

TEST_F(DialogTest, TheDialogsOwnHandlerRunsFirst) {
  int seen = 0;
  // The handler gets every key of this script. Tab and F2 return kDefault, so the loop still moves
  // on Tab; 'q' returns kAccept, which ends the loop with 0 without Enter.
  d.onEvent = [&](Session&, const DialogEvent& ev) {
    if (ev.key == kF2) ++seen;
    return ev.key == 'q' ? DialogStep::kAccept : DialogStep::kDefault;
  };
  t.console.Keys({kTab, kF2, 'q'});  // 'q' on the check box ends the dialog
  EXPECT_EQ(RunDialogLoop(s, d), 0);
  EXPECT_EQ(seen, 1);
}

TEST_F(DialogTest, OptionGroupsTakeTheTabKeysUntilTheDialogCloses) {
  // The fixture's dialog gives way to one with an option group; its Dialog is replaced as well, so
  // validate no longer applies.
  CloseDialog(s, d);
  OpenDialog(s, "Port", 40, 10, 113);
  AddOption(s, 2, 1, "COM1", false);
  AddOption(s, 2, 2, "COM2", true);
  AddCheck(s, 20, 1, "Echo", false);
  d = Dialog{};
  d.okField = AddOkButton(s, 5, 6, 113);
  d.cancelField = AddPlainButton(s, 20, 6, "< Cancel >", 113);
  d.order = "  0102  03  ";
  d.kinds = "  RRRR    ";
  // The focus starts on the option that is switched on, COM2.
  SetCurrentField(s, 2);
  t.console.Keys({kDown});  // wraps to COM1 and selects it
  t.console.Keys({kTab});   // to the check box
  t.console.Keys({kSpace, kEnter});
  EXPECT_EQ(RunDialogLoop(s, d), 0);
  EXPECT_EQ(NavigationKey(s, 1), 0);
  EXPECT_TRUE(FieldState(s, 1));
  EXPECT_FALSE(FieldState(s, 2));
  EXPECT_TRUE(FieldState(s, 3));
  // The loop has ended, yet the tab keys are still off, as checked above; it is CloseDialog that
  // gives them back. A dialog left open would keep them from the next one.
  CloseDialog(s, d);
  EXPECT_EQ(NavigationKey(s, 1), kTab);
  EXPECT_EQ(NavigationKey(s, 2), kShiftTab);
}

TEST(GoldenScreen, ErrorBoxOverTheMainWindow) {
  TestSession t;
  Session& s = t.session;
  OpenWindow(s, 1, 1, 80, 24, 48, 0x17, false);
  ShowHelpMarker(s);
  // Queued first, because the box waits for a key before ErrorBox returns.
  t.console.Keys({kEnter});
  ErrorBox(s, "Error opening file CM.SET\r...while reading setup~0520");
  EXPECT_TRUE(MatchesGolden(t.console.shown, "screen/error_box.golden"));
}

TEST(GoldenScreen, TextSurvivesTheRoundTrip) {
  CellScreen screen;
  // Columns 1 to 80 get the characters 151 to 230, all beyond ASCII; the two cells in row 2 add
  // codes below 32. All of them have to survive being written as text.
  for (int c = 1; c <= 80; ++c) screen.At(c, 1) = Cell{static_cast<uint8_t>(c + 150), 0x1F};
  screen.At(1, 2) = Cell{0, 0x70};
  screen.At(2, 2) = Cell{16, 0x4F};
  CellScreen back;
  std::string error;
  // An assertion, since a failed parse leaves nothing worth comparing.
  ASSERT_TRUE(ParseGolden(GoldenText(screen), back, error)) << error;
  EXPECT_TRUE(back.cells == screen.cells);
}

TEST(FileNameFieldDialog, AnInvalidNameBringsTheFocusBackToTheField) {
  TestSession t;
  Session& s = t.session;
  OpenWindow(s, 1, 1, 80, 24, 48, 7, false);
  OpenDialog(s, "Log", 60, 8, 113);
  Dialog d;
  int file = AddFileNameEntry(s, 2, 1, "File:", 30, "cm.log");
  d.okField = AddOkButton(s, 10, 4, 113);
  d.cancelField = AddPlainButton(s, 30, 4, "< Cancel >", 113);
  d.fileFields.push_back(FileNameField{file, "*.log", ".log", "Log File", true, "NO FILE"});
  EXPECT_EQ(FieldAt(s, file).flags, kEntryLower);
  t.console.Type("BAD+NAME");
  t.console.Keys({kTab});    // refused: an error box opens
  t.console.Keys({kEnter});  // closes it
  t.console.Keys({kF2});     // the file selection refuses the name as its start text,
  t.console.Keys({kEnter});  // its box is closed
  t.console.Keys({kEsc});    // and the selection cancelled: nothing changes
  t.console.Keys({kEsc});
  EXPECT_EQ(RunDialogLoop(s, d), -1);
  EXPECT_EQ(CurrentField(s), file);
  // One bell for each error box: the one after Tab and the one after F2.
  EXPECT_EQ(t.console.bells, 2);
  EXPECT_EQ(EntryValue(s, file), "bad+name");
  EXPECT_EQ(ScreenRow(t.console.shown, 25, 2, 57), PROMPT_FILENAME);

  // The dialog is still open after Esc, so the loop can run on it a second time, with the file
  // field still current.
  SetFieldText(s, file, "session");
  t.console.Keys({kEnter});
  EXPECT_EQ(RunDialogLoop(s, d), 0);
  EXPECT_EQ(EntryValue(s, file), "session.log") << "checked name goes back into the field";
  CloseDialog(s, d);
  EXPECT_FALSE(t.console.ranDry);
}

TEST(GoldenScreen, EveryFieldKindInOneDialog) {
  TestSession t;
  Session& s = t.session;
  OpenWindow(s, 1, 1, 80, 24, 48, 0x17, false);
  ShowHelpMarker(s);
  OpenDialog(s, "Field Kinds", 64, 16, 113);
  AddEntry(s, 2, 1, "Count:", 3, kEntryAsTyped, DIGITS_DECIMAL, "12");
  AddFileNameEntry(s, 2, 2, "File:", 20, "c:\\data\\job.hex");
  AddCheck(s, 2, 4, "Sound On", true);
  AddCheck(s, 2, 5, "\\s7FL\\qog", false);
  AddOption(s, 20, 4, "COM1", true);
  AddOption(s, 20, 5, "COM2", false);
  AddList(s, 34, 3, 20, 4, {"  Alpha", "  Beta", "  Gamma", "  Delta", "  Epsilon"}, 1);
  Dialog d;
  d.okField = AddOkButton(s, 15, 13, 113);
  d.cancelField = AddPlainButton(s, 35, 13, "< Cancel >", 113);
  // Esc is the only key, so the picture shows the dialog as it was first drawn.
  t.console.Keys({kEsc});
  EXPECT_EQ(RunDialogLoop(s, d), -1);
  EXPECT_TRUE(MatchesGolden(t.console.shown, "screen/field_kinds.golden"));
  CloseDialog(s, d);
}

TEST(OptionGroupDialog, LeavingAFieldByTabIsCheckedBeforeTheNextKey) {
  TestSession t;
  Session& s = t.session;
  OpenWindow(s, 1, 1, 80, 24, 48, 7, false);
  OpenDialog(s, "Sizes", 40, 10, 113);
  AddEntry(s, 2, 1, "Size:", 2, kEntryAsTyped, DIGITS_DECIMAL, "1");
  AddOption(s, 2, 3, "Bytes", true);
  AddOption(s, 2, 4, "Words", false);
  AddEntry(s, 2, 5, "Name:", 8, kEntryAsTyped, "", "");
  Dialog d;
  d.okField = AddOkButton(s, 5, 6, 113);
  d.cancelField = AddPlainButton(s, 20, 6, "< Cancel >", 113);
  d.order = "  0203  ";
  d.kinds = "  RRRR";
  // Compares the text, not the number: only "0" is refused, and "1" is put in its place.
  d.validate = [](Session& session, int field) {
    if (field != 1 || EntryValue(session, 1) != "0") return true;
    SetFieldText(session, 1, "1");
    return false;
  };
  t.console.Type("0");
  t.console.Keys({kTab});  // the loop moves by the group rules, then checks field 1
  t.console.Type("7");     // so this lands in field 1 again, not in the option
  t.console.Keys({kEnter});
  EXPECT_EQ(RunDialogLoop(s, d), 0);
  EXPECT_EQ(EntryValue(s, 1), "7");
  // The 7 did not reach the option group, so its first option is still on.
  EXPECT_TRUE(FieldState(s, 2));
  CloseDialog(s, d);
}
