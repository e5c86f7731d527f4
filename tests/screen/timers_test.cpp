/*
 * Tests timers, delays and keyboard waits on the session's own clock, which moves through Advance
 * or while a function waits. Keys and mouse states are queued beforehand to show which of them a
 * wait keeps, ignores or throws away.
 */
#include "screen/timers.h"

#include <gtest/gtest.h>

#include "screen/busy_indicator.h"
#include "support/test_session.h"

namespace {

TEST(Timers, RunOutOnTheClock) {
  TestSession t;
  StartTimer(t.session, 1, 30);
  EXPECT_FALSE(TimerExpired(t.session, 1));
  t.clock.Advance(29.9);
  EXPECT_FALSE(TimerExpired(t.session, 1));
  // Brings the clock to 30.1 seconds, just past the 30 that were set.
  t.clock.Advance(0.2);
  EXPECT_TRUE(TimerExpired(t.session, 1));
  EXPECT_TRUE(TimerExpired(t.session, 99));  // no such timer
}

TEST(Timers, DelaySleepsInTheConsoleWait) {
  TestSession t;
  Delay(t.session, 1, 3600);
  EXPECT_GE(t.clock.now, 3600);
  // The upper bound limits the overshoot to a millisecond, even after an hour.
  EXPECT_LT(t.clock.now, 3600.001);
  EXPECT_GE(t.console.presents, 1);
}

TEST(Timers, KeysTypedAheadSurviveADelayInOrder) {
  TestSession t;
  t.console.Keys({'a', 'b', 'c'});
  Delay(t.session, 1, 0.5);
  EXPECT_GE(t.clock.now, 0.5);
  EXPECT_EQ(t.console.ReadKey(), 'a');
  EXPECT_EQ(t.console.ReadKey(), 'b');
  EXPECT_EQ(t.console.ReadKey(), 'c');
}

TEST(Timers, AWaitingMouseStateDoesNotKeepTheDelayAwake) {
  TestSession t;
  // The click is never read here, so its states are pending during the whole delay and must not
  // cut it short.
  t.console.Click(3, 3);
  Delay(t.session, 1, 1);
  EXPECT_GE(t.clock.now, 1);
}

TEST(Timers, DelayWithIndicatorTurnsTheIndicator) {
  TestSession t;
  SetBusyIndicator(t.session, 80, 25, 7);
  DelayWithIndicator(t.session, 1, 0.5);
  EXPECT_GE(t.clock.now, 0.5);
  EXPECT_NE(t.session.cells.At(80, 25).ch, ' ');
}

TEST(Timers, WaitForKeyFlushesFirst) {
  TestSession t;
  t.console.Keys({'x'});
  // The typed-ahead x is flushed; the console then runs dry and answers Esc.
  EXPECT_EQ(WaitForKey(t.session), 27);
  EXPECT_TRUE(t.console.ranDry);
}

TEST(Timers, FlushKeyboardEmptiesTheQueue) {
  TestSession t;
  t.console.Keys({'x', 'y'});
  FlushKeyboard(t.session);
  EXPECT_FALSE(t.console.KeyWaiting());
}

}  // namespace
