/*
 * Runs the list, text, decimal, hexadecimal and option dialogs from scripted keys and clicks, and
 * checks the returned values and the drawn boxes. The script is queued before the call, since a
 * dialog reads its input until it closes. The fixture opens one main window and copies the cells,
 * and ExpectClosedCleanly compares with that copy after the call. The picture of the closed dialog
 * remains in t.console.shown. Table tests run their cases in one session, so each case has to
 * leave it clean for the next.
 */
#include "screen/input_dialogs.h"

#include <gtest/gtest.h>

#include "screen/display.h"
#include "screen/keys.h"
#include "screen/prompts.h"
#include "screen/window_stack.h"
#include "support/screen_dump.h"
#include "support/test_session.h"

namespace {

struct InputTest : ::testing::Test {
  TestSession t;
  Session& s = t.session;
  CellScreen before;
  void SetUp() override {
    OpenWindow(s, 1, 1, 80, 24, 48, 7, false);
    // Copied after the main window is open, because the dialogs must put back that window and not
    // an empty screen.
    before = s.cells;
  }
  // Every dialog leaves the screen and the stacks as it found them.
  void ExpectClosedCleanly() {
    EXPECT_EQ(s.screen.windowDepth, 1);
    EXPECT_EQ(s.screen.screenSaveDepth, 0);
    EXPECT_TRUE(s.cells.cells == before.cells);
    EXPECT_FALSE(t.console.ranDry) << "the script did not end the dialog";
  }
};

const std::vector<std::string> kItems = {"Alpha", "Beta", "Gamma"};

}  // namespace

// Item numbers start at 1, and the last argument is the item highlighted at the start. Esc gives
// that number back with status -1.
TEST_F(InputTest, ListDialogWithFewerItemsThanRowsShowsExactlyThoseRows) {
  t.console.Keys({kEsc});
  ListChoice choice = ListDialog(s, "Pick", 10, 113, 113, "", kItems, {}, 2);
  EXPECT_EQ(choice.index, 2);
  EXPECT_EQ(choice.status, -1);
  ExpectClosedCleanly();
  // w = 12 ("Pick" + 8): window 23 x 11 at column 30, row 8; list frame from (33, 10).
  const CellScreen& shown = t.console.shown;
  EXPECT_EQ(shown.At(30, 8).ch, 201);
  // The far corner follows from the size: column 30 + 23 - 1 = 52 and row 8 + 11 - 1 = 18. The
  // codes are code page 437 corners, double lines for the window and single lines for the list
  // frame.
  EXPECT_EQ(shown.At(52, 18).ch, 188);
  EXPECT_EQ(shown.At(33, 10).ch, 218);
  EXPECT_EQ(ScreenRow(shown, 11, 34, 47), "  Alpha       ");
  EXPECT_EQ(ScreenRow(shown, 12, 34, 47), "  Beta        ");
  EXPECT_EQ(ScreenRow(shown, 13, 34, 47), "  Gamma       ");
  EXPECT_EQ(shown.At(33, 14).ch, 192) << "the fourth row is the frame";
  // The list's shadow lies one column to the right of its frame: upper half blocks below it and
  // full blocks (219) beside it.
  EXPECT_EQ(ScreenRow(shown, 15, 34, 49), std::string(16, '\xDF'));
  EXPECT_EQ(shown.At(49, 11).ch, 219);
  EXPECT_EQ(AttrAt(shown, 49, 11), 112);
  EXPECT_EQ(AttrAt(shown, 35, 12), 0x17);
}

// Each case starts on Beta, item 2. Status 0 returns the highlighted item, while -1 returns the
// starting item even after the highlight has moved, as in the Down, Tab, Tab, Enter case. The
// highlight stops at the last item here; it does not wrap as in the option list.
TEST_F(InputTest, ListDialogChoices) {
  const struct {
    const char* what;
    std::vector<int> keys;
    ListChoice expected;
  } cases[] = {
      {"Enter on the list", {kDown, kEnter}, {3, 0}},
      {"OK after moving", {kUp, kTab, kEnter}, {1, 0}},
      {"the third button", {kDown, kTab, kTab, kEnter}, {2, -1}},
      {"Esc after moving", {kDown, kEsc}, {2, -1}},
      {"stays on the last item", {kDown, kDown, kDown, kEnter}, {3, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (int k : c.keys) t.console.Keys({k});
    ListChoice choice = ListDialog(s, "Pick", 10, 113, 113, "", kItems, {}, 2);
    EXPECT_EQ(choice.index, c.expected.index);
    EXPECT_EQ(choice.status, c.expected.status);
    ExpectClosedCleanly();
  }
}

TEST_F(InputTest, AnEmptyListCannotBeAccepted) {
  // No Esc is queued, so Enter alone must end the dialog, and it must count as a cancel because
  // there is no item to return.
  t.console.Keys({kEnter});
  ListChoice choice = ListDialog(s, "Pick", 10, 113, 113, "", {}, {}, 1);
  EXPECT_EQ(choice.index, 1);
  EXPECT_EQ(choice.status, -1);
  ExpectClosedCleanly();
}

// The dialog does not put helpItem back when it closes, so its value afterwards tells which field
// was current last. In the list of help numbers one element comes before those of the items, so
// item 2 takes 200. Without such a list, one Tab reaches OK with help item 10 and two Tabs reach
// the third button with 12.
TEST_F(InputTest, ListDialogSetsHelpItemsAndPromptsByField) {
  t.console.Keys({kDown, kEsc});
  ListChoice choice = ListDialog(s, "Pick", 10, 113, 113, "", kItems, {1, 100, 200, 300}, 1);
  EXPECT_EQ(s.run.helpItem, 200);
  (void)choice;
  t.console.Keys({kTab, kTab, kEsc});
  choice = ListDialog(s, "Pick", 10, 113, 113, "< Exit >", kItems, {}, 1);
  EXPECT_EQ(s.run.helpItem, 12);
  EXPECT_EQ(ScreenRow(t.console.shown, 25, 2, 46), PROMPT_EXIT);
  t.console.Keys({kTab, kEsc});
  choice = ListDialog(s, "Pick", 10, 113, 113, "", kItems, {}, 1);
  EXPECT_EQ(s.run.helpItem, 10);
  ExpectClosedCleanly();
}

TEST_F(InputTest, ListDialogTakesAMouseChoiceOnlyOnADoubleClick) {
  // Items are on rows 11 to 13 from column 34.
  t.console.Click(36, 13);
  t.console.Pause(1.0);
  t.console.Click(36, 13);  // too late for a double click: only highlights
  t.console.Pause(1.0);
  t.console.Click(36, 11);
  t.console.Click(36, 11);
  ListChoice choice = ListDialog(s, "Pick", 10, 113, 113, "", kItems, {}, 2);
  EXPECT_EQ(choice.index, 1);
  EXPECT_EQ(choice.status, 0);
  ExpectClosedCleanly();
}

// The entry area is five cells wide, columns 41 to 45: four letters and the triangle (0x10) in the
// last cell, which tells the user that more text follows.
TEST_F(InputTest, TextBoxShowsALongInitialTextCutWithTheTriangle) {
  t.console.Keys({kEnter});
  TextInput input = InputTextBox(s, "T", "Name: ", 113, 113, 0, 0, 5, false, "", "ABCDEFGHIJ");
  // u = 20: window at column 31, row 9; entry area at window column 9 -> screen 41, row 12.
  EXPECT_EQ(ScreenRow(t.console.shown, 12, 34, 45), "Name:  ABCD\x10");
  EXPECT_EQ(AttrAt(t.console.shown, 41, 12), 10);
  EXPECT_TRUE(t.console.shown.cursorVisible);
  // Accepted untouched, the caller's whole text comes back, not the shortened one.
  EXPECT_EQ(input.text, "ABCDEFGHIJ");
  EXPECT_EQ(input.status, 0);
  ExpectClosedCleanly();
}

// Each box starts with "old". The first typed character replaces that text as a whole, and
// characters outside the allowed set are dropped one by one, so "a1b2" leaves "12". Tab goes from
// the entry to OK and then to Cancel; both Cancel and Esc return "old" and discard what was typed.
TEST_F(InputTest, TextBoxTyping) {
  const struct {
    const char* what;
    bool upper;
    std::string allowed;
    std::string typed;
    std::vector<int> then;
    TextInput expected;
  } cases[] = {
      {"typing replaces the initial text", false, "", "new", {kEnter}, {"new", 0}},
      {"case flag stores capitals", true, "", "job 1", {kEnter}, {"JOB 1", 0}},
      {"only allowed characters", false, "0123456789", "a1b2", {kEnter}, {"12", 0}},
      {"blanks are trimmed", false, "", "  x ", {kEnter}, {"x", 0}},
      {"OK button", false, "", "ok", {kTab, kEnter}, {"ok", 0}},
      {"Cancel button", false, "", "no", {kTab, kTab, kEnter}, {"old", -1}},
      {"Esc", false, "", "no", {kEsc}, {"old", -1}},
      {"backspace edits", false, "", "abc", {kBackspace, 'd', kEnter}, {"abd", 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    t.console.Type(c.typed);
    for (int k : c.then) t.console.Keys({k});
    TextInput input =
        InputTextBox(s, "Task Name", "Name: ", 113, 113, 0, 0, 8, c.upper, c.allowed, "old");
    EXPECT_EQ(input.text, c.expected.text);
    EXPECT_EQ(input.status, c.expected.status);
    ExpectClosedCleanly();
  }
}

// A refused number does not close the box: the initial 5 is put back and entry goes on. Typing 9
// with the range 4 to 8 therefore needs an Esc after the Enter, and the 5 returned is the initial
// value. Equal limits switch the range check off, which is why 77 passes with 0 and 0.
TEST_F(InputTest, DecimalBoxRangeCheck) {
  const struct {
    const char* what;
    int minimum, maximum;
    std::string typed;
    int expected;
    int refusals;
  } cases[] = {
      {"inside the range", 4, 8, "6", 6, 0},
      {"minimum equals maximum accepts any digits", 0, 0, "77", 77, 0},
      {"above the range is refused", 4, 8, "9", 5, 1},
      {"below the range is refused", 4, 8, "3", 5, 1},
      {"empty is zero, refused below 4", 4, 8, "", 5, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    t.console.Type(c.typed);
    // Typing nothing would leave the initial 5 in place and be accepted; Delete empties the entry,
    // which then reads as 0.
    if (c.typed.empty()) t.console.Keys({kDelete});
    t.console.Keys({kEnter});
    if (c.refusals) t.console.Keys({kEsc});
    int bellsBefore = t.console.bells;
    int value = InputDecimalBox(s, "Sumcheck Digits", "Maximum number of digits (4-8): ", 113, 113,
                                9, 22, 2, c.minimum, c.maximum, 5);
    EXPECT_EQ(value, c.expected);
    EXPECT_EQ(t.console.bells, bellsBefore) << "refused without a message";
    if (c.refusals) {
      // The initial text is back in the entry area, which is current again.
      const CellScreen& shown = t.console.shown;
      // Finds the leftmost cell on row 12 in the entry area's colour, 10, so the test does not
      // depend on the length of the prompt. 0 means that no such cell was found.
      int area = 0;
      for (int col = 1; col <= 80; ++col)
        if (shown.At(col, 12).attr == 10) area = area ? area : col;
      ASSERT_NE(area, 0);
      EXPECT_EQ(shown.At(area, 12).ch, '5');
      EXPECT_TRUE(shown.cursorVisible);
    }
    ExpectClosedCleanly();
  }
}

// Eight digits fill all 32 bits of a signed result, so FFFFFFFF comes back as -1 and 80000000 as
// INT32_MIN; reading them as a signed number would overflow. Letters that are no hex digits are
// dropped, so "zz1" gives 1. Esc returns the initial value with status -1.
TEST_F(InputTest, HexBoxReadsThirtyTwoBitValues) {
  const struct {
    int width;
    int32_t value;
    std::string typed;
    std::vector<int> then;
    HexInput expected;
  } cases[] = {
      {4, 0x1234, "", {kEnter}, {0x1234, 0}}, {4, 0x1234, "ab", {kEnter}, {0xAB, 0}},
      {8, 0, "FFFFFFFF", {kEnter}, {-1, 0}},  {8, 0, "80000000", {kEnter}, {INT32_MIN, 0}},
      {2, 0x7F, "zz1", {kEnter}, {0x1, 0}},   {6, 0x10, "99", {kEsc}, {0x10, -1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("typed " + c.typed);
    t.console.Type(c.typed);
    for (int k : c.then) t.console.Keys({k});
    HexInput input = InputHexBox(s, "Address", "Start: ", 113, 113, 0, 0, c.width, c.value);
    EXPECT_EQ(input.value, c.expected.value);
    EXPECT_EQ(input.status, c.expected.status);
    ExpectClosedCleanly();
  }
}

TEST_F(InputTest, HexBoxShowsTheValueZeroPaddedToItsWidth) {
  t.console.Keys({kEsc});
  HexInput input = InputHexBox(s, "Fill", "Byte: ", 113, 113, 0, 0, 6, 0xAB);
  EXPECT_NE(ScreenRow(t.console.shown, 12).find("Byte:  0000AB"), std::string::npos);
  EXPECT_EQ(ScreenRow(t.console.shown, 25, 2, 57), PROMPT_HEX);
  (void)input;
  ExpectClosedCleanly();
}

// The options wrap, unlike the list dialog: from option 2, Up goes to 1 and then to 4. Moving with
// an arrow already selects, so one Space after Down is the second choice of option 3 and accepts
// it. Esc and Cancel return the initial index, and there is no separate status.
TEST_F(InputTest, OptionListChoices) {
  const std::vector<std::string> labels = {"Color", "Color/CGA", "Monochrome", "Monochrome/CGA"};
  const struct {
    const char* what;
    std::vector<int> keys;
    int expected;
  } cases[] = {
      {"Esc returns the initial index", {kEsc}, 2},
      {"Esc after moving", {kDown, kDown, kEsc}, 2},
      {"Down and Enter", {kDown, kEnter}, 3},
      {"Up wraps to the last option", {kUp, kUp, kEnter}, 4},
      {"a second Space on the same option accepts", {kDown, kSpace}, 3},
      {"Tab reaches OK", {kDown, kTab, kEnter}, 3},
      {"Cancel", {kDown, kTab, kTab, kEnter}, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (int k : c.keys) t.console.Keys({k});
    EXPECT_EQ(OptionListDialog(s, "Display Type", 113, 113, 2, 10, labels, 2), c.expected);
    // The navigation keys belong to the session and not to the dialog, so a changed key left
    // behind would affect the dialogs that follow.
    EXPECT_EQ(s.screen.toolkit.navigationKeys[1], kTab);
    EXPECT_EQ(s.screen.toolkit.navigationKeys[2], kShiftTab);
    ExpectClosedCleanly();
  }
}

TEST_F(InputTest, OptionListTakesTwoClicksOnOneOption) {
  const std::vector<std::string> labels = {"Color", "Color/CGA", "Monochrome", "Monochrome/CGA"};
  // width 24, height 10: window at column 29, row 8; options at column 32 from row 10.
  t.console.Click(33, 13);
  t.console.Click(33, 13);
  EXPECT_EQ(OptionListDialog(s, "Display Type", 113, 113, 2, 10, labels, 1), 4);
  ExpectClosedCleanly();
}

TEST_F(InputTest, MonochromeDisplaysShowTheBoxesBlackOnGrey) {
  // The display type must be set before ApplyDisplayColours, which works from it. The box is then
  // asked for colour 47 but appears in 112, black on light grey.
  s.options.displayType = 4;
  ApplyDisplayColours(s);
  t.console.Keys({kEsc});
  TextInput input = InputTextBox(s, "T", "Name: ", 47, 47, 0, 0, 5, false, "", "x");
  EXPECT_EQ(AttrAt(t.console.shown, 31, 9), 112);
  EXPECT_EQ(AttrAt(t.console.shown, 41, 12), 10) << "entry areas keep their colour";
  EXPECT_EQ(input.status, -1);
  // The copy compared here was taken before the display type changed, so cells already on the
  // screen must keep their old colours.
  ExpectClosedCleanly();
}
