/*
 * Drives the mouse functions through a scripted console: MouseAt queues a state, ReadMouse takes
 * the next one into the session, and the function under test reads on from there. A click
 * therefore needs its press read first and its release still queued. The tests that loop over
 * cases share one session, so they take leftover states out of the queue before the next case can
 * read them.
 */
#include "screen/mouse_services.h"

#include <gtest/gtest.h>

#include "screen/keys.h"
#include "screen/toolkit.h"
#include "screen/window_stack.h"
#include "support/screen_dump.h"
#include "support/test_session.h"

namespace {

struct MouseTest : ::testing::Test {
  TestSession t;
  Session& s = t.session;
  // This window is level 1, which is why the help test expects depth 1 again after the help box
  // has closed.
  void SetUp() override { OpenWindow(s, 1, 1, 80, 24, 48, 7, false); }
  // What WaitMouseOrKey would have read: the press now stands in the stored state.
  void Press(int buttons, int column, int row) {
    t.console.MouseAt(buttons, column, row);
    ReadMouse(s);
  }
};

}  // namespace

TEST_F(MouseTest, ClickInZoneNeedsPressAndReleaseInsideTheZone) {
  const struct {
    const char* what;
    int pressColumn, releaseColumn, releaseRow;
    bool click;
  } cases[] = {
      {"inside", 11, 12, 5, true},
      {"released beside it", 11, 20, 5, false},
      {"released on another row", 11, 11, 6, false},
      {"pressed outside", 9, 11, 5, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Press(1, c.pressColumn, 5);
    // Stays queued so that ClickInZone meets the release itself. Column 12 is the last one of the
    // zone and still counts, while column 20 or row 6 cancels the click.
    t.console.MouseAt(0, c.releaseColumn, c.releaseRow);
    // Copied after the press is read, so the comparison below sees only what ClickInZone changed.
    CellScreen before = s.cells;
    EXPECT_EQ(ClickInZone(s, 9, 11, 4), c.click);  // columns 10..12, row 5 on the screen
    EXPECT_TRUE(s.cells.cells == before.cells) << "the press feedback is undone";
    ReadMouse(s);  // take what is left of the script
  }
}

TEST_F(MouseTest, ClickInWindowZoneCountsFromTheWindowInside) {
  OpenWindow(s, 20, 5, 60, 15, 50, 0x17, false);  // inside starts at column 21, row 6
  // Three columns and two rows away from the first inside cell at 21, 6.
  Press(1, 24, 8);
  t.console.MouseAt(0, 24, 8);
  EXPECT_TRUE(ClickInWindowZone(s, 2, 2, 3, 5));
}

TEST_F(MouseTest, HelpOpensFromTheMarkerOrTheRightButtonButNotInsideHelp) {
  const struct {
    const char* what;
    int buttons, column, row;
    bool rightButtonHelp, insideHelp;
    bool opens;
  } cases[] = {
      {"click on the marker", 1, 70, 25, false, false, true},
      {"click left of the marker", 1, 66, 25, false, false, false},
      {"right button with the preference", 2, 30, 10, true, false, true},
      {"right button without it", 2, 30, 10, false, false, false},
      {"inside help", 1, 70, 25, false, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    s.options.rightButtonHelp = AsFlag(c.rightButtonHelp);
    s.screen.helpActive = AsFlag(c.insideHelp);
    Press(c.buttons, c.column, c.row);
    t.console.MouseAt(0, c.column, c.row);
    if (c.opens) t.console.Keys({kEnter});  // closes the help stand-in's box
    // An opened help box has to be presented, so a higher count afterwards tells that help came up
    // even though its window is closed again.
    int presents = t.console.presents;
    CheckHelpRequest(s);
    EXPECT_EQ(t.console.presents > presents, c.opens);
    EXPECT_EQ(s.screen.windowDepth, 1);
    s.screen.helpActive = kFalse;
    ReadMouse(s);
    while (t.console.KeyWaiting()) t.console.ReadKey();
  }
}

TEST_F(MouseTest, DoubleClickIsTwoCallsWithinHalfASecond) {
  EXPECT_FALSE(IsDoubleClick(s));
  // The calls come at 0, 0.4 and 0.9 seconds. The second follows the first by 0.4 and counts; the
  // third follows the second by a full 0.5 and does not.
  t.clock.Advance(0.4);
  EXPECT_TRUE(IsDoubleClick(s));
  t.clock.Advance(0.5);
  EXPECT_FALSE(IsDoubleClick(s));
}

TEST_F(MouseTest, WaitMouseOrKeyStopsForANewPressOrAKey) {
  t.console.MouseAt(1, 5, 5);
  EXPECT_TRUE(WaitMouseOrKey(s));
  // Button 1 is still down from the state before, so the key ends this wait. It stays in the queue
  // for ReadKey below.
  t.console.Keys({'a'});
  EXPECT_FALSE(WaitMouseOrKey(s)) << "the held button is no new press";
  EXPECT_EQ(t.console.ReadKey(), 'a');
  double start = t.clock.MonotonicSeconds();
  t.console.MouseAt(0, 5, 5);
  EXPECT_FALSE(WaitMouseOrKey(s));
  EXPECT_GT(t.clock.MonotonicSeconds(), start) << "waited on the clock, never spun";
}

TEST_F(MouseTest, WaitButtonReleaseEndsWhenThePointerLeavesTheRow) {
  Press(1, 5, 5);
  t.console.MouseAt(1, 9, 5);
  // Moving to column 9 within row 5 keeps the wait going; this step to row 6 ends it, and the
  // release after it stays unread.
  t.console.MouseAt(1, 9, 6);
  t.console.MouseAt(0, 9, 6);
  WaitButtonRelease(s);
  EXPECT_EQ(PointerCell(s).row, 6);
  EXPECT_EQ(s.screen.mouse.buttons, 1) << "returned before the release";
}

// The cases probe the edges: the marker begins at column 68 of row 25, and the button covers
// columns 61 to 71 of row 10. PointerOnStatusButton gives back the number it was asked about, or 0
// when the pointer is elsewhere.
TEST_F(MouseTest, StatusWindowButtonAndHelpMarkerPositions) {
  const struct {
    int column, row;
    bool onMarker;
    int onButton;
  } cases[] = {{68, 25, true, 0},  {80, 25, true, 0},  {67, 25, false, 0}, {61, 10, false, 7},
               {71, 10, false, 7}, {72, 10, false, 0}, {65, 9, false, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.column) + "," + std::to_string(c.row));
    Press(0, c.column, c.row);
    EXPECT_EQ(PointerOnHelpMarker(s), c.onMarker);
    EXPECT_EQ(PointerOnStatusButton(s, 7), c.onButton);
  }
  Press(1, 65, 10);
  t.console.MouseAt(0, 65, 10);
  EXPECT_FALSE(ClickOnStatusButton(s)) << "the button is not shown";
  // Takes a release that the refused click may have left, so the next Press reads its own state.
  ReadMouse(s);
  s.screen.statusButtonShown = kTrue;
  Press(1, 65, 10);
  t.console.MouseAt(0, 65, 10);
  EXPECT_TRUE(ClickOnStatusButton(s));
}
