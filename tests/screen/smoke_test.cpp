/*
 * Runs a message box and a confirm box to their end with one queued Enter each; neither may ask
 * for more input or leave its window open.
 */
#include <gtest/gtest.h>

#include "screen/boxes.h"
#include "screen/keys.h"
#include "screen/window_stack.h"
#include "support/screen_dump.h"
#include "support/test_session.h"

TEST(BoxesSmoke, MessageAndConfirmBoxesEnd) {
  TestSession t;
  OpenWindow(t.session, 1, 1, 80, 24, 48, 7, false);
  t.console.Keys({kEnter});
  MessageBox(t.session, "Title", "Hello\rWorld", "< OK >", 47, 47);
  t.console.Keys({kEnter});
  EXPECT_EQ(ConfirmBox(t.session, "", "Sure?", "< OK >", "< Cancel >", 79, 71, 1), 1);
  EXPECT_FALSE(t.console.ranDry);
  EXPECT_EQ(t.session.screen.windowDepth, 1);
}
