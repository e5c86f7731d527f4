// The keyboard poll: which keys set which flags.
#include "link/protocol_keys.h"

#include <gtest/gtest.h>

#include "support/test_session.h"

namespace {

TEST(ProtocolKeys, PollTakesEveryKeyAndFlagsEscF1AndStopKeys) {
  TestSession t;
  // One poll must empty the queue: 'b' waits behind the stop key and is still taken, without
  // replacing kKeyCtrlEnd in stopKey.
  t.console.Keys({'a', kKeyF1, kKeyCtrlEnd, 'b'});
  PollKeyboard(t.session);
  EXPECT_FALSE(t.console.KeyWaiting());
  EXPECT_EQ(t.session.run.f1Pressed, kTrue);
  EXPECT_EQ(t.session.run.escPressed, kFalse);
  EXPECT_EQ(t.session.protocol.stopKeyPressed, kTrue);
  EXPECT_EQ(t.session.protocol.stopKey, kKeyCtrlEnd);

  ResetStopKeys(t.session);
  EXPECT_EQ(t.session.protocol.stopKeyPressed, kFalse);
  t.console.Keys({kKeyEsc});
  PollKeyboard(t.session);
  EXPECT_EQ(t.session.run.escPressed, kTrue);
  EXPECT_EQ(t.session.protocol.stopKey, kKeyEsc);
}

TEST(ProtocolKeys, ResetDropsTypeAhead) {
  TestSession t;
  // Esc is queued before the reset, so a reset that cleared only the flags would let the next poll
  // set them again.
  t.console.Keys({kKeyEsc, 'x'});
  ResetStopKeys(t.session);
  PollKeyboard(t.session);
  EXPECT_EQ(t.session.protocol.stopKeyPressed, kFalse);
  EXPECT_EQ(t.session.run.escPressed, kFalse);
}

}  // namespace
