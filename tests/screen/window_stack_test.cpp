/*
 * Opens and closes windows over known screen contents and compares the cells, depth counters and
 * positions. Windows close in the reverse order of opening, and each one puts back what it
 * covered, except level 1, which saves nothing. The screen save levels and the two ways of
 * printing, inside a window and at absolute positions, are checked the same way.
 */
#include "screen/window_stack.h"

#include <gtest/gtest.h>

#include "screen/screen_draw.h"
#include "screen/toolkit.h"
#include "support/screen_dump.h"
#include "support/test_session.h"

namespace {

// A screen where every cell differs from its neighbours, so a misplaced restore shows.
void FillPattern(CellScreen& s) {
  // Letter and attribute step differently, so together they give a shifted copy away: one row up
  // and seven columns right has the same letter, but an attribute that is 6 higher.
  for (int r = 1; r <= 25; ++r)
    for (int c = 1; c <= 80; ++c)
      s.At(c, r) =
          Cell{static_cast<uint8_t>('A' + (r * 7 + c) % 26), static_cast<uint8_t>((r + c) % 128)};
}

}  // namespace

TEST(WindowStack, ClosingWindowsRestoresTheScreenExactly) {
  TestSession t;
  Session& s = t.session;
  FillPattern(s.cells);
  OpenWindow(s, 1, 1, 80, 24, 48, 7, false);  // level 1 has no save area
  WindowPrint(s, 0, 0, 7, "main screen");
  // Copied only after level 1 is open and printed on, since closing the three windows above it
  // leads back to this state.
  CellScreen before = s.cells;
  OpenWindow(s, 60, 20, 80, 25, 50, 113, true);  // shadow would fall off the screen
  OpenCenteredWindow(s, 40, 10, 79, true);
  OpenCenteredWindow(s, 20, 5, 47, false);
  EXPECT_EQ(s.screen.windowDepth, 4);
  EXPECT_EQ(ToolkitWindowCount(s), 4);
  CloseWindow(s);
  CloseWindow(s);
  CloseWindow(s);
  EXPECT_EQ(s.screen.windowDepth, 1);
  EXPECT_TRUE(s.cells.cells == before.cells) << ScreenPicture(s.cells);
}

TEST(WindowStack, CentredWindowPlacesFrameDividerAndTextOrigin) {
  TestSession t;
  Session& s = t.session;
  OpenWindow(s, 1, 1, 80, 24, 48, 7, false);
  OpenCenteredWindow(s, 30, 8, 113, true);
  // left = 41 - 15, top = 13 - 4
  EXPECT_EQ(s.cells.At(26, 9).ch, 201);
  // The frame of 30 by 8 cells ends at column 26 + 29 = 55 and row 9 + 7 = 16.
  EXPECT_EQ(s.cells.At(55, 16).ch, 188);
  // divider two rows above the bottom frame, joined with single-line tees
  EXPECT_EQ(s.cells.At(26, 14).ch, 199);
  EXPECT_EQ(s.cells.At(40, 14).ch, 196);
  EXPECT_EQ(s.cells.At(55, 14).ch, 182);
  EXPECT_EQ(AttrAt(s.cells, 40, 14), 113);
  EXPECT_EQ(WindowColumn(s, 1), 29);
  EXPECT_EQ(WindowRow(s, 1), 11);
  // The save area is two columns and one row larger than the frame: 32 * 9 = 288 cells.
  EXPECT_EQ(s.screen.levels[2].saveCells, (55 - 26 + 3) * (16 - 9 + 2));
  ScreenPosition origin = WindowOrigin(s, 2);
  EXPECT_EQ(origin.column, 27);
  EXPECT_EQ(origin.row, 10);
  EXPECT_FALSE(s.cells.cursorVisible);
}

// Taking half the height, rounded down, from 13 would put the top at row 2. This height starts at
// row 1 instead and ends at row 23.
TEST(WindowStack, HeightOf23StartsAtTheTopRow) {
  TestSession t;
  OpenWindow(t.session, 1, 1, 80, 24, 48, 7, false);
  OpenCenteredWindow(t.session, 70, 23, 113, false);
  EXPECT_EQ(TopWindow(t.session).top, 1);
  EXPECT_EQ(TopWindow(t.session).bottom, 23);
}

TEST(WindowStack, TheTenthLevelOpensNothingAndClosesCleanly) {
  TestSession t;
  Session& s = t.session;
  // The tenth call raises the depth but adds no toolkit window. It still needs its own
  // CloseWindow, which must lower the depth without closing one of the nine real windows.
  for (int i = 0; i < 10; ++i) OpenWindow(s, 2 + i, 2 + i, 30 + i, 10 + i, 49, 7, false);
  EXPECT_EQ(s.screen.windowDepth, 10);
  EXPECT_EQ(ToolkitWindowCount(s), 9);
  for (int i = 0; i < 10; ++i) CloseWindow(s);
  EXPECT_EQ(s.screen.windowDepth, 0);
  EXPECT_EQ(ToolkitWindowCount(s), 0);
}

TEST(WindowStack, FullScreenWindowSavesAndPutsBackEverything) {
  TestSession t;
  Session& s = t.session;
  OpenWindow(s, 1, 1, 80, 24, 48, 7, false);
  // Filled after level 1 is open, so the pattern is what the full screen window has to save,
  // including row 25, which level 1 does not reach.
  FillPattern(s.cells);
  CellScreen before = s.cells;
  PushFullScreenWindow(s);
  EXPECT_EQ(s.screen.windowDepth, 2);
  EXPECT_EQ(s.cells.At(1, 1).ch, ' ');  // style 23 draws no frame
  EXPECT_EQ(s.cells.At(80, 25).ch, ' ');
  PopFullScreenWindow(s);
  EXPECT_EQ(s.screen.windowDepth, 1);
  EXPECT_TRUE(s.cells.cells == before.cells);
}

TEST(SaveScreen, TwoLevelsAreKeptAndDeeperOnesOnlyCounted) {
  TestSession t;
  Session& s = t.session;
  FillPattern(s.cells);
  CellScreen first = s.cells;
  SaveScreen(s);
  s.cells.At(1, 1).ch = '1';
  CellScreen second = s.cells;
  SaveScreen(s);
  s.cells.At(1, 1).ch = '2';
  SaveScreen(s);  // third level: nothing kept
  s.cells.At(1, 1).ch = '3';
  EXPECT_EQ(s.screen.screenSaveDepth, 3);
  // Ends the third level, which has nothing to put back, so the 3 stays. The next two calls bring
  // back the second copy and then the first.
  RestoreScreen(s);
  EXPECT_EQ(s.cells.At(1, 1).ch, '3');
  RestoreScreen(s);
  EXPECT_TRUE(s.cells.cells == second.cells);
  RestoreScreen(s);
  EXPECT_TRUE(s.cells.cells == first.cells);
  EXPECT_EQ(s.screen.screenSaveDepth, 0);
  RestoreScreen(s);  // unbalanced restore changes nothing
  EXPECT_EQ(s.screen.screenSaveDepth, 0);
}

TEST(ToolkitPrint, FormattedPrintSwitchesColoursAndWindowPrintClips) {
  TestSession t;
  Session& s = t.session;
  OpenWindow(s, 10, 5, 30, 10, 49, 0x17, false);
  // The code \s with two hex digits sets the colour and \q returns to the one passed in. Neither
  // takes up a cell, so only the n in column 15 is drawn in 0x7F.
  WindowFormattedPrint(s, 0, 0, 0x17, "File\\s7Fn\\qame:");
  EXPECT_EQ(ScreenRow(s.cells, 6, 11, 19), "Filename:");
  EXPECT_EQ(AttrAt(s.cells, 14, 6), 0x17);
  EXPECT_EQ(AttrAt(s.cells, 15, 6), 0x7F);
  EXPECT_EQ(AttrAt(s.cells, 16, 6), 0x17);
  // Column 15 of the inside is screen column 26. Four digits fit up to column 29, and the frame in
  // column 30 must survive.
  WindowPrint(s, 15, 1, 0x17, "0123456789");  // inside is 19 columns wide
  EXPECT_EQ(ScreenRow(s.cells, 7, 26, 30), "0123\xB3");
}

// Unlike the window print, which clips at the frame, this one carries on in column 1 of the next
// row.
TEST(ScreenDraw, PrintWrapsAtColumn80) {
  TestSession t;
  ScreenPrint(t.session.cells, 79, 3, 7, "abcd");
  EXPECT_EQ(ScreenRow(t.session.cells, 3, 79, 80), "ab");
  EXPECT_EQ(ScreenRow(t.session.cells, 4, 1, 2), "cd");
}

TEST(ScreenDraw, FormattedPrintAtAbsolutePositions) {
  TestSession t;
  ScreenFormattedPrint(t.session.cells, 18, 15, 23, "\xB5 \\s1FStatus\\q \xC6");
  EXPECT_EQ(ScreenRow(t.session.cells, 15, 18, 27), "\xB5 Status \xC6");
  EXPECT_EQ(AttrAt(t.session.cells, 19, 15), 23);
  EXPECT_EQ(AttrAt(t.session.cells, 20, 15), 0x1F);
  EXPECT_EQ(AttrAt(t.session.cells, 26, 15), 23);
  // Counts a, b, c and the two characters of the unknown code; the known codes add nothing.
  EXPECT_EQ(FormattedLength("a\\s7Fb\\qc\\x"), 5) << "an unknown code prints as it is";
}
