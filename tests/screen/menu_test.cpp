/*
 * Feeds the menu bar one key or mouse event at a time and checks the MenuEvent that comes back.
 * The open title and the highlighted item stay in the session between calls, so a sequence of keys
 * is a sequence of calls and the last event shows where it led. Titles and items count from 1,
 * with 0 for none, and action 1 means that an item was chosen. The fixture defines the bar first,
 * then the pull-downs at the same column offsets, then the accelerator.
 */
#include <gtest/gtest.h>

#include "screen/keys.h"
#include "screen/menu_services.h"
#include "screen/toolkit.h"
#include "screen/toolkit_menu.h"
#include "screen/window_stack.h"
#include "support/screen_dump.h"
#include "support/test_session.h"

namespace {

constexpr int kCtrlD = 4;

struct MenuTest : ::testing::Test {
  TestSession t;
  Session& s = t.session;
  void SetUp() override {
    OpenWindow(s, 1, 1, 80, 24, 48, 7, false);
    // The offsets count from 0 and a blank precedes each title, so offset 7 puts the D of Data in
    // screen column 9.
    DefineMenuBar(s, {"*Setup", "*Data", "E*xit", "*Help"}, {0, 7, 13, 74});
    // The empty text is a separator but still counts as item 2, so Restore Defaults is item 3. The
    // "^D" is only a label; the key works through SetMenuAccelerator below.
    DefinePulldown(s, 0, 4, {"Select *Device...  ^D", "", "Restore Defaults", "E*xit Chipmate"});
    DefinePulldown(s, 7, 1, {"Load RAM from *File...", "left out by the count"});
    DefinePulldown(s, 74, 1, {"About Chipmate..."});
    SetMenuAccelerator(s, 1, 1, kCtrlD);
  }
  // Returns the event of the last key only, and starts from whatever menu state the previous call
  // left.
  MenuEvent Run(std::initializer_list<int> keys) {
    MenuEvent ev;
    for (int k : keys) ev = RunMenuBarWithKey(s, k);
    return ev;
  }
};

}  // namespace

TEST(MarkMenuHotLetters, PutsTheStarPositionFirst) {
  std::vector<std::string> items = {"E*xit", "*Setup", "Plain", "", "Sh*uffle RAM..."};
  MarkMenuHotLetters(items);
  // The literal is split because E is a hex digit and "\x02E" would be read as one character. The
  // leading byte is the hot letter's position counted from 1; without a star it is 1, and an empty
  // text gets none.
  EXPECT_EQ(items[0],
            "\x02"
            "Exit");
  EXPECT_EQ(items[1],
            "\x01"
            "Setup");
  EXPECT_EQ(items[2],
            "\x01"
            "Plain");
  EXPECT_EQ(items[3], "");
  EXPECT_EQ(items[4],
            "\x03"
            "Shuffle RAM...");
}

TEST_F(MenuTest, BarShowsTitlesAtTheirColumnsWithHotLetters) {
  EXPECT_EQ(ScreenRow(s.cells, 2, 1, 20), " Setup  Data  Exit  ");
  EXPECT_EQ(ScreenRow(s.cells, 2, 75, 79), " Help");
  EXPECT_EQ(AttrAt(s.cells, 2, 2), 127);  // S
  EXPECT_EQ(AttrAt(s.cells, 3, 2), 112);
  EXPECT_EQ(AttrAt(s.cells, 16, 2), 127);  // the x of Exit
}

TEST_F(MenuTest, KeysMoveThroughTitlesAndItems) {
  const struct {
    const char* what;
    std::vector<int> keys;
    MenuEvent expected;
  } cases[] = {
      {"Alt + hot letter opens the pull-down", {AltKeyOf('s')}, {1, 1, 0, AltKeyOf('s')}},
      {"Down skips the separator", {AltKeyOf('s'), kDown}, {1, 3, 0, kDown}},
      {"Up wraps to the last item", {AltKeyOf('s'), kUp}, {1, 4, 0, kUp}},
      {"Enter chooses", {AltKeyOf('s'), kDown, kEnter}, {1, 3, 1, 0}},
      {"a hot letter chooses", {AltKeyOf('s'), 'x'}, {1, 4, 1, 0}},
      {"Right moves to the next pull-down", {AltKeyOf('s'), kRight}, {2, 1, 0, kRight}},
      {"Left wraps to the last title", {AltKeyOf('s'), kLeft}, {4, 1, 0, kLeft}},
      {"Esc closes the pull-down", {AltKeyOf('d'), kEsc}, {2, 0, 0, kEsc}},
      {"a second Esc leaves the bar", {AltKeyOf('d'), kEsc, kEsc}, {0, 0, 0, kEsc}},
      {"Down on a title opens it", {AltKeyOf('d'), kEsc, kDown}, {2, 1, 0, kDown}},
      {"Enter on a title comes back", {AltKeyOf('d'), kEsc, kEnter}, {2, 0, 0, kEnter}},
      {"accelerator from the idle bar", {kCtrlD}, {1, 1, 1, kCtrlD}},
      {"unused keys come back", {kF1}, {0, 0, 0, kF1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one session, and most of them end with a menu still open.
    CloseMenu(s);
    MenuEvent ev;
    for (int k : c.keys) ev = RunMenuBarWithKey(s, k);
    EXPECT_EQ(ev.title, c.expected.title);
    EXPECT_EQ(ev.item, c.expected.item);
    EXPECT_EQ(ev.action, c.expected.action);
    // A key of 0 in the table means that the returned key is not checked.
    if (c.expected.key) {
      EXPECT_EQ(ev.key, c.expected.key);
    }
  }
}

// The highlight can still stand on a disabled item, but neither Enter nor its hot letter chooses
// it. R is the hot letter because the text has no star.
TEST_F(MenuTest, DisabledItemsCannotBeChosen) {
  SetMenuItemState(s, 1, 3, false);
  MenuEvent ev = Run({AltKeyOf('s'), kDown, kEnter});
  EXPECT_EQ(ev.item, 3);
  EXPECT_EQ(ev.action, 0);
  ev = Run({'r'});
  EXPECT_EQ(ev.action, 0);
}

TEST_F(MenuTest, ClosingThePulldownPutsTheScreenBack) {
  CellScreen before = s.cells;
  MenuEvent ev = Run({AltKeyOf('s')});
  EXPECT_EQ(s.cells.At(1, 3).ch, 218) << "pull-down frame below its title";
  EXPECT_NE(ScreenRow(s.cells, 4).find("Select Device...  ^D"), std::string::npos);
  ev = Run({kDown, kEnter});
  EXPECT_EQ(ev.action, 1);
  // One Esc is enough to leave the bar after a choice; from an open pull-down it takes two.
  ev = Run({kEsc});
  EXPECT_EQ(ev.title, 0);
  EXPECT_TRUE(s.cells.cells == before.cells);
}

TEST_F(MenuTest, MouseOpensATitleAndChoosesAnItem) {
  t.console.Click(9, 2);  // "Data"
  // ReadMouse takes the scripted click into the session, where RunMenuBar finds it, so it must
  // come first for both clicks.
  ReadMouse(s);
  MenuEvent ev = RunMenuBar(s);
  EXPECT_EQ(ev.title, 2);
  EXPECT_EQ(ev.item, 1);
  t.console.Click(12, 4);  // its first item
  ReadMouse(s);
  ev = RunMenuBar(s);
  EXPECT_EQ(ev.title, 2);
  EXPECT_EQ(ev.item, 1);
  EXPECT_EQ(ev.action, 1);
}

TEST_F(MenuTest, PulldownAtTheRightEndStaysOnTheScreen) {
  Run({AltKeyOf('h')});
  // From offset 74 the 17 characters of the item would run past column 80, so the box has to move
  // left until its top right corner (191) is in the last column.
  EXPECT_EQ(s.cells.At(80, 3).ch, 191);
}
