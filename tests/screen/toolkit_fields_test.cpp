/*
 * Puts fields into a window and feeds them keys and clicks, one RunDialog call for each input,
 * then checks the event, the field's stored value and the cells drawn. Field positions count from
 * 0 at the window inside, so row 1 of the window is screen row 8. The Add functions return field
 * numbers that start at 1, and the current field carries over from one RunDialog call to the next.
 */
#include <gtest/gtest.h>

#include "screen/keys.h"
#include "screen/prompts.h"
#include "screen/toolkit.h"
#include "screen/window_stack.h"
#include "support/screen_dump.h"
#include "support/test_session.h"

namespace {

// A plain window at (11, 6): its inside starts at screen column 12, row 7.
struct FieldsTest : ::testing::Test {
  TestSession t;
  Session& s = t.session;
  void SetUp() override {
    OpenWindow(s, 1, 1, 80, 24, 48, 7, false);
    OpenWindow(s, 11, 6, 70, 20, 49, 0x17, false);
    CreateFieldTable(s, 1, 1);
  }
  // Queues a single key and lets RunDialog handle just that one, so each step can be checked
  // before the next.
  DialogEvent Press(int key) {
    t.console.Keys({key});
    return RunDialog(s);
  }
};

}  // namespace

// Typing starts in insert mode, and the text is kept padded to five characters. End puts the
// cursor behind "abc", d and e fill the field, and f is dropped. The first Insert switches to
// overwriting, so X replaces a; Delete then takes b and Backspace takes X. The second Insert
// switches back, and 1 pushes "cde" to the right.
TEST_F(FieldsTest, EntryEditingKeys) {
  int f = AddEntry(s, 0, 0, "", 5, kEntryAsTyped, "", "abc");
  const struct {
    int key;
    const char* text;
  } steps[] = {
      {kEnd, "abc  "},       {'d', "abcd "},     {'e', "abcde"}, {'f', "abcde"},  // full
      {kHome, "abcde"},      {kInsert, "abcde"}, {'X', "Xbcde"}, {kDelete, "Xcde "},
      {kBackspace, "cde  "}, {kInsert, "cde  "}, {'1', "1cde "},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE("key " + std::to_string(step.key));
    DialogEvent ev = Press(step.key);
    EXPECT_TRUE(ev.keyUsed);
    EXPECT_EQ(FieldText(s, f), step.text);
  }
  EXPECT_EQ(ScreenRow(s.cells, 7, 12, 16), "1cde ");
  EXPECT_EQ(AttrAt(s.cells, 12, 7), 10);
}

// Coming back to a field with Tab or Shift-Tab, the first character typed replaces the old
// text; a movement key first, or a click into the text, edits it where the cursor is.
TEST_F(FieldsTest, ReenteredEntryIsReplacedByTypingAndEditedAfterAMove) {
  // The 1 replaces the whole "abc", but the 2 follows it because typing has begun. After Tab and
  // Shift-Tab the 9 replaces "12". In the second field Right moves behind the x first, so Q is
  // inserted there.
  int a = AddEntry(s, 0, 0, "", 5, kEntryAsTyped, "", "abc");
  int b = AddEntry(s, 0, 1, "", 5, kEntryAsTyped, "", "xyz");
  const struct {
    int key;
    int field;  // current afterwards
    const char* textA;
    const char* textB;
  } steps[] = {
      {'1', 1, "1    ", "xyz  "},       {'2', 1, "12   ", "xyz  "},
      {kTab, 2, "12   ", "xyz  "},      {kShiftTab, 1, "12   ", "xyz  "},
      {'9', 1, "9    ", "xyz  "},       {kTab, 2, "9    ", "xyz  "},
      {kRight, 2, "9    ", "xyz  "},    {'Q', 2, "9    ", "xQyz "},
      {kShiftTab, 1, "9    ", "xQyz "}, {kEnd, 1, "9    ", "xQyz "},
      {'8', 1, "98   ", "xQyz "},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE("key " + std::to_string(step.key));
    Press(step.key);
    EXPECT_EQ(CurrentField(s), step.field == 1 ? a : b);
    EXPECT_EQ(FieldText(s, a), step.textA);
    EXPECT_EQ(FieldText(s, b), step.textB);
  }
  SetCurrentField(s, a);
  t.console.Click(13, 8);  // between "x" and "Q" of the other field
  // The press has to be in the stored state before RunDialog can act on it. Column 13 is the
  // second cell of the text, so the exclamation mark goes in at index 1.
  ReadMouse(s);
  RunDialog(s);
  ASSERT_EQ(CurrentField(s), b);
  Press('!');
  EXPECT_EQ(FieldText(s, b), "x!Qyz");
}

// A 12-character entry shown in 5 columns: the whole text is kept and edited, and the area
// scrolls with the cursor, also for a click into it.
TEST_F(FieldsTest, NarrowEntryAreaScrollsOverTheWholeText) {
  int f = AddEntry(s, 0, 0, "", 12, kEntryAsTyped, "", "");
  SetEntryShownWidth(s, f, 5);
  AddEntry(s, 0, 1, "", 4, kEntryAsTyped, "", "next");
  EXPECT_EQ(ScreenRow(s.cells, 8, 12, 17), "next  ") << "the area is five cells wide";
  t.console.Type("ABCDEFGHIJ");
  // One call for each of the ten characters. The cursor ends at index 10, so the five cells show
  // indexes 6 to 10, which is "GHIJ" and a blank, with the cursor in the last cell at column 16.
  for (int i = 0; i < 10; ++i) RunDialog(s);
  EXPECT_EQ(FieldText(s, f), "ABCDEFGHIJ  ");
  EXPECT_EQ(ScreenRow(s.cells, 7, 12, 16), "GHIJ ");
  EXPECT_EQ(s.cells.cursorColumn, 16);
  const struct {
    int key;
    const char* shown;
    int cursorColumn;
  } steps[] = {
      {kHome, "ABCDE", 12}, {kEnd, "GHIJ ", 16},   {kLeft, "GHIJ ", 15},
      {kHome, "ABCDE", 12}, {kRight, "ABCDE", 13},
  };
  // The area scrolls only when the cursor would leave it: Left after End moves from column 16 to
  // 15 and the shown text stays.
  for (const auto& step : steps) {
    SCOPED_TRACE("key " + std::to_string(step.key));
    Press(step.key);
    EXPECT_EQ(ScreenRow(s.cells, 7, 12, 16), step.shown);
    EXPECT_EQ(s.cells.cursorColumn, step.cursorColumn);
  }
  Press(kEnd);
  // With index 6 shown in column 12, column 13 means index 7. Delete must therefore remove the H
  // and not the B that stands at index 1.
  t.console.Click(13, 7);  // the second cell of the area shows "H"
  ReadMouse(s);
  RunDialog(s);
  Press(kDelete);
  EXPECT_EQ(FieldText(s, f), "ABCDEFGIJ   ");
  t.console.Click(18, 7);  // right of the area: not the field
  ReadMouse(s);
  EXPECT_EQ(RunDialog(s).byMouse, false);
}

TEST_F(FieldsTest, EntryTakesOnlyAllowedCharactersInItsCase) {
  int upper = AddEntry(s, 0, 0, "Hex:", 4, kEntryUpper, DIGITS_HEX, "");
  int lower = AddEntry(s, 0, 1, "Path:", 6, kEntryLower, "", "");
  t.console.Type("1aXf");
  // The refused X uses up a call as well, so four calls are needed although only three characters
  // arrive.
  for (int i = 0; i < 4; ++i) RunDialog(s);
  EXPECT_EQ(FieldText(s, upper), "1AF ");
  SetCurrentField(s, lower);
  t.console.Type("C:\\Dat");
  for (int i = 0; i < 6; ++i) RunDialog(s);
  EXPECT_EQ(FieldText(s, lower), "c:\\dat");
  // The label "Path:" takes columns 0 to 4 and one blank follows, so the text begins at 6.
  EXPECT_EQ(EntryAreaColumn(FieldAt(s, lower)), 6);
}

TEST_F(FieldsTest, ChecksOptionsAndButtonsAreChosenBySpaceEnterAndClick) {
  int check = AddCheck(s, 0, 0, "Sound On", false);
  int option = AddOption(s, 0, 1, "COM1", false);
  int other = AddOption(s, 0, 2, "COM2", true);
  int ok = AddButton(s, 0, 4, "< OK >", 0x1F, 0x17);
  DialogEvent ev = Press(kSpace);
  EXPECT_EQ(ev.action, 1);
  EXPECT_TRUE(FieldState(s, check));
  EXPECT_EQ(ScreenRow(s.cells, 7, 12, 23), "[X] Sound On");
  // Enter reports the check box as chosen just as Space does, but leaves its state alone.
  ev = Press(kEnter);
  EXPECT_EQ(ev.action, 1);
  EXPECT_TRUE(FieldState(s, check)) << "Enter does not toggle";
  t.console.Click(13, 8);  // the option's mark
  ReadMouse(s);
  ev = RunDialog(s);
  EXPECT_EQ(ev.field, option);
  EXPECT_EQ(ev.action, 1);
  EXPECT_TRUE(ev.byMouse);
  EXPECT_TRUE(FieldState(s, option));
  EXPECT_FALSE(FieldState(s, other));
  // The press alone makes the button current, so the event names it, but without a release on it
  // the action stays 0.
  t.console.MouseAt(1, 13, 11);  // press on the button, leave it, release elsewhere
  t.console.MouseAt(1, 30, 11);
  t.console.MouseAt(0, 30, 11);
  ReadMouse(s);
  ev = RunDialog(s);
  EXPECT_EQ(ev.field, ok);
  EXPECT_EQ(ev.action, 0) << "released away from the button";
  EXPECT_EQ(Press(kTab).field, 1) << "Tab wraps to the first field";
  EXPECT_EQ(Press(kShiftTab).field, ok);
}

TEST_F(FieldsTest, ListsMoveTheirHighlightAndScroll) {
  // Seven items in three columns and two rows, with the highlight counted from 0. Down adds 3, so
  // it goes from 1 to 4 and then stays, because 7 does not exist. End goes to 6 and scrolls by a
  // whole row, which makes item 3 the first one shown.
  int list = AddMultiList(s, 0, 0, 6, 3, 2, {"a", "b", "c", "d", "e", "f", "g"}, 0);
  const struct {
    int key;
    int highlighted;
    int firstShown;
  } steps[] = {{kRight, 1, 0}, {kDown, 4, 0}, {kDown, 4, 0}, {kEnd, 6, 3},
               {kUp, 3, 3},    {kUp, 0, 0},   {kLeft, 0, 0}, {kPgDn, 6, 3}};
  for (const auto& step : steps) {
    SCOPED_TRACE("key " + std::to_string(step.key));
    Press(step.key);
    EXPECT_EQ(FieldChoice(s, list), step.highlighted);
    EXPECT_EQ(FieldAt(s, list).firstShown, step.firstShown);
  }
  // In its frame: the first shown row holds d, e, f; the highlighted g is on the second.
  EXPECT_EQ(s.cells.At(12, 7).ch, 218);
  EXPECT_EQ(ScreenRow(s.cells, 8, 13, 30), "d     e     f     ");
  EXPECT_EQ(AttrAt(s.cells, 13, 9), 0x71);
  EXPECT_EQ(Press(kEnter).action, 1);
}

TEST_F(FieldsTest, BrowserScrollsAndEmphasisesMarkedText) {
  std::vector<std::string> lines;
  for (int i = 1; i <= 10; ++i) lines.push_back("line " + std::to_string(i));
  // The marks switch the emphasis on and off and take up no cells: F1 stands in columns 16 and 17,
  // and column 18 is back in the plain colour.
  lines[0] = "see \\bF1\\b for help";
  int browser = AddBrowser(s, 0, 0, 30, 4, lines);
  EXPECT_EQ(ScreenRow(s.cells, 7, 12, 26), "see F1 for help");
  EXPECT_EQ(AttrAt(s.cells, 16, 7), 0x1F);
  EXPECT_EQ(AttrAt(s.cells, 18, 7), 0x17);
  Press(kPgDn);
  Press(kPgDn);
  // Ten lines in four rows allow 10 - 4 = 6 as the highest first line.
  EXPECT_EQ(FieldAt(s, browser).firstShown, 6) << "stops with the last line at the bottom";
  EXPECT_EQ(ScreenRow(s.cells, 10, 12, 18), "line 10");
  Press(kHome);
  EXPECT_EQ(FieldAt(s, browser).firstShown, 0);
  EXPECT_EQ(Press(kEsc).key, kEsc);
}
