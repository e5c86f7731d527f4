#include <gtest/gtest.h>

#include "support/test_session.h"

TEST(FakeConsole, DeliversKeysAndMouseInScriptOrder) {
  TestSession t;
  t.console.Keys({'a'});
  t.console.Click(3, 2);
  t.console.Keys({13});
  EXPECT_EQ(t.console.ReadKey(), 'a');
  EXPECT_EQ(t.console.ReadKey(), 0);  // a mouse event stands first
  EXPECT_EQ(t.console.Mouse().buttons, 1);
  MouseState released = t.console.Mouse();
  EXPECT_EQ(released.buttons, 0);
  EXPECT_EQ(released.x / 8 + 1, 3);
  EXPECT_EQ(t.console.ReadKey(), 13);
}

TEST(FakeConsole, WaitingWithoutInputAdvancesTheFakeClock) {
  TestSession t;
  t.console.WaitForInput(3600, {});
  EXPECT_DOUBLE_EQ(t.clock.MonotonicSeconds(), 3600);
}
