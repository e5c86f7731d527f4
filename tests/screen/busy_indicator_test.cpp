/*
 * Checks the turning busy indicator and the progress bar by reading back the screen cells they
 * leave. A test sets the fake clock or the amount done, makes a call and then looks at characters,
 * attributes or the count of presents. Both keep their state in the session, so the order of calls
 * matters: the indicator is set before it is stepped, and a bar is started with true before it is
 * updated with false.
 */
#include "screen/busy_indicator.h"

#include <gtest/gtest.h>

#include "support/screen_dump.h"
#include "support/test_session.h"

namespace {

TEST(BusyIndicator, TurnsAtMostEveryTenthOfASecond) {
  TestSession t;
  SetBusyIndicator(t.session, 40, 12, 0x1F);
  std::string seen;
  // The wait counts from the last turn. 0.05 and 0.15 come 0.05 s and 0.049 s after one and change
  // nothing; 0.3 comes 0.199 s after one and still turns by a single character.
  const double steps[] = {0, 0.05, 0.101, 0.15, 0.3, 0.45, 0.6};
  for (double at : steps) {
    t.clock.now = at;
    StepBusyIndicator(t.session);
    seen += static_cast<char>(t.session.cells.At(40, 12).ch);
  }
  EXPECT_EQ(seen, "||//-\\|");
  EXPECT_EQ(AttrAt(t.session.cells, 40, 12), 0x1F);
  EXPECT_GT(t.console.presents, 0);

  t.clock.now = 0.2;  // the clock went back: step at once
  StepBusyIndicator(t.session);
  EXPECT_EQ(t.session.cells.At(40, 12).ch, '/');
}

TEST(BusyIndicator, ColumnOrRowZeroSwitchesItOff) {
  TestSession t;
  SetBusyIndicator(t.session, 0, 12, 7);
  StepBusyIndicator(t.session);
  SetBusyIndicator(t.session, 40, 0, 7);
  StepBusyIndicator(t.session);
  EXPECT_EQ(ScreenRow(t.session.cells, 12), std::string(80, ' '));
  EXPECT_EQ(t.console.presents, 0);
}

TEST(ProgressBar, StartDrawsScaleAndBlocksThenShadesToTheShare) {
  TestSession t;
  const std::string full(21, '#');
  ProgressBar(t.session, true, 10, 5, 21, 0, 100, 31);
  // The scale stands in the row above the bar and is as wide as it: 2 + 15 blanks + 4 = 21
  // characters.
  EXPECT_EQ(ScreenRow(t.session.cells, 9, 5, 25), "0%               100%");
  EXPECT_EQ(ScreenRow(t.session.cells, 10, 5, 25), std::string(21, '\xDB'));
  EXPECT_EQ(AttrAt(t.session.cells, 5, 10), 31);
  EXPECT_EQ(t.session.cells.At(4, 10).ch, ' ');
  EXPECT_EQ(t.session.cells.At(26, 10).ch, ' ');

  struct Step {
    int32_t done;
    int shaded;  // cells shaded from the bar's first column on
  };
  // (width - 1) = 20 cells per 100: 12.5 % is 2.5 cells and rounds to the even 2, then 2
  // counts cell 0 to 2; 37.5 % is 7.5 and rounds to 8.
  const Step steps[] = {{0, 1}, {12, 3}, {13, 4}, {37, 8}, {38, 9}, {100, 21}};
  // 12 done gives 12 * 20 / 100 = 2.4, so cell 2 is the last one shaded and 3 are; 13 gives 2.6,
  // cell 3 and 4 shaded.
  for (const Step& s : steps) {
    SCOPED_TRACE(s.done);
    ProgressBar(t.session, false, 10, 5, 21, s.done, 100, 31);
    EXPECT_EQ(ScreenRow(t.session.cells, 10, 5, 25),
              std::string(static_cast<size_t>(s.shaded), '\xB1') +
                  std::string(static_cast<size_t>(21 - s.shaded), '\xDB'));
  }
}

TEST(ProgressBar, HalvesRoundToTheEvenCell) {
  TestSession t;
  ProgressBar(t.session, true, 2, 1, 5, 0, 8, 7);
  ProgressBar(t.session, false, 2, 1, 5, 1, 8, 7);  // 4 / 8 = 0.5 -> 0
  EXPECT_EQ(t.session.text.progressFilled, 0);
  ProgressBar(t.session, false, 2, 1, 5, 3, 8, 7);  // 12 / 8 = 1.5 -> 2
  EXPECT_EQ(t.session.text.progressFilled, 2);
  ProgressBar(t.session, false, 2, 1, 5, 5, 8, 7);  // 20 / 8 = 2.5 -> 2
  // Rounding halves up would give 3 here; to the even cell, the bar stands still between 3 and 5
  // done.
  EXPECT_EQ(t.session.text.progressFilled, 2);
}

TEST(ProgressBar, TotalZeroFillsTheWholeBarAndOverrunsStayOnIt) {
  TestSession t;
  ProgressBar(t.session, true, 10, 5, 10, 0, 0, 31);
  ProgressBar(t.session, false, 10, 5, 10, 0, 0, 31);
  EXPECT_EQ(ScreenRow(t.session.cells, 10, 5, 14), std::string(10, '\xB1'));
  ProgressBar(t.session, true, 10, 5, 10, 0, 10, 31);
  // 500 * 9 / 10 would be cell 450; the shading stops at cell 9, which is column 14.
  ProgressBar(t.session, false, 10, 5, 10, 500, 10, 31);
  EXPECT_EQ(ScreenRow(t.session.cells, 10, 5, 14), std::string(10, '\xB1'));
  EXPECT_EQ(t.session.cells.At(15, 10).ch, ' ');
}

}  // namespace
