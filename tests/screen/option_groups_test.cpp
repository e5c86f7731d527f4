#include <gtest/gtest.h>

#include "screen/dialog.h"
#include "screen/keys.h"
#include "screen/prompts.h"
#include "screen/toolkit.h"
#include "screen/window_stack.h"
#include "support/test_session.h"

namespace {

constexpr const char* kOrder = "  0102  030405  0708  ";
constexpr const char* kKinds = "  RRRR          RRRR";

// Fields: 1, 2 radio options (2 set); 3, 4, 5 check boxes; 6 an entry; 7, 8 radio options
// (7 set); 9 "< OK >"; 10 "< Cancel >".
struct GroupsTest : ::testing::Test {
  TestSession t;
  Session& s = t.session;
  void SetUp() override {
    while (s.screen.windowDepth > 0) CloseWindow(s);
    OpenWindow(s, 1, 1, 80, 24, 48, 7, false);
    OpenCenteredWindow(s, 60, 14, 113, true);
    CreateFieldTable(s, 10, 1);
    AddOption(s, 2, 1, "One", false);
    AddOption(s, 2, 2, "Two", true);
    AddCheck(s, 20, 1, "Check A", false);
    AddCheck(s, 20, 2, "Check B", true);
    AddCheck(s, 20, 3, "Check C", false);
    AddEntry(s, 2, 5, "Name:", 8, kEntryUpper, "", "");
    AddOption(s, 40, 1, "Left", true);
    AddOption(s, 40, 2, "Right", false);
    AddOkButton(s, 10, 10, 113);
    AddPlainButton(s, 30, 10, "< Cancel >", 113);
    ApplyOptionGroups(s, kOrder);
  }
  std::vector<bool> States() {
    std::vector<bool> states;
    for (int n = 1; n <= 8; ++n) states.push_back(FieldState(s, n));
    return states;
  }
};

}  // namespace

TEST(FieldPosition, FindsTwoDigitItemsAtOddPositionsOnly) {
  const struct {
    const char* order;
    int field;
    int position;
  } cases[] = {{kOrder, 1, 3},      {kOrder, 2, 5},  {kOrder, 5, 13},    {kOrder, 8, 19},
               {kOrder, 6, 0},      {kOrder, 10, 0}, {"  0102  ", 2, 5}, {"1020", 2, 0},
               {"  1011  ", 10, 3}, {"", 1, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.order + "\" field " + std::to_string(c.field));
    EXPECT_EQ(FieldPosition(c.order, c.field), c.position);
  }
}

TEST_F(GroupsTest, MovesByTheGroupRules) {
  const struct {
    int current;
    int key;
    int target;
    bool selects;  // the target radio option is set and a Space waits
  } cases[] = {
      {5, kDown, 3, false},       // wraps inside the group of check boxes
      {3, kUp, 5, false},         // and back the other way
      {4, kRight, 5, false},      //
      {5, kTab, 6, false},        // past the group to a field outside the string
      {1, kShiftTab, 10, false},  // the first group starts at field 1: go to the last field
      {1, kRight, 2, true},       // radio: moving selects
      {2, kRight, 1, true},       // wraps to the first option of its group
      {1, kLeft, 2, true},        //
      {6, kTab, 7, false},        // into a radio group at its set option
      {6, kShiftTab, 5, false},   // a check box target is made current as it is
      {3, kShiftTab, 2, false},   // the field before is a radio: its set option (2)
      {9, kUp, 8, false},         // outside the string: field before, here radio 8 -> set one
      {10, kTab, 1, false},       // from the last field to field 1, a radio: set option 2
      {7, kTab, 9, false},        //
      {6, kRight, 7, false},      // arrows outside the string act like Tab
      {6, kF1, 0, false},         // other keys do nothing
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("field " + std::to_string(c.current) + " key " + std::to_string(c.key));
    SetUp();
    SetCurrentField(s, c.current);
    std::vector<bool> before = States();
    int expected = c.target;
    if (c.current == 9 && c.key == kUp) expected = 7;    // 7 is the set option of 7/8
    if (c.current == 10 && c.key == kTab) expected = 2;  // 2 is the set option of 1/2
    int moved = MoveInOptionGroups(s, c.key, kOrder, kKinds, c.current, 10);
    EXPECT_EQ(moved, expected);
    if (expected) {
      EXPECT_EQ(CurrentField(s), expected);
    }
    std::vector<bool> after = States();
    if (c.selects) {
      EXPECT_TRUE(FieldState(s, expected));
      EXPECT_EQ(t.console.ReadKey(), kSpace);
      for (int n = 1; n <= 2; ++n)
        if (n != expected) {
          EXPECT_FALSE(FieldState(s, n)) << "option " << n;
        }
    } else {
      EXPECT_EQ(after, before) << "no state may change";
      EXPECT_FALSE(t.console.KeyWaiting());
    }
  }
}

TEST_F(GroupsTest, SpaceOnAnOptionClearsOnlyItsOwnGroup) {
  SetCurrentField(s, 1);
  t.console.Keys({kSpace});
  DialogEvent ev = RunDialog(s);
  EXPECT_EQ(ev.action, 1);
  EXPECT_TRUE(FieldState(s, 1));
  EXPECT_FALSE(FieldState(s, 2));
  EXPECT_TRUE(FieldState(s, 7)) << "the other radio group keeps its option";
}

TEST(TabKeys, DisableAndEnableSwitchTheTwoNavigationSlots) {
  TestSession t;
  DisableTabKeys(t.session);
  EXPECT_EQ(NavigationKey(t.session, 1), 0);
  EXPECT_EQ(NavigationKey(t.session, 2), 0);
  EnableTabKeys(t.session);
  EXPECT_EQ(NavigationKey(t.session, 1), kTab);
  EXPECT_EQ(NavigationKey(t.session, 2), kShiftTab);
}
