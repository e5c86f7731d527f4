// The serial kit on a fake device: ring buffers, XON/XOFF, line status, direct mode, loss.
#include "link/serial_kit.h"

#include <gtest/gtest.h>

#include "support/fake_serial_device.h"

namespace {

TEST(ByteRing, WrapsAroundAndRefusesWhenFull) {
  ByteRing ring(4);
  const uint8_t abc[] = {'a', 'b', 'c'};
  EXPECT_EQ(ring.Push(abc), 3u);
  ring.Pop(2);
  const uint8_t def[] = {'d', 'e', 'f', 'g'};
  EXPECT_EQ(ring.Push(def), 3u);  // one byte does not fit
  EXPECT_EQ(ring.Size(), 4u);
  EXPECT_EQ(ring.Free(), 0u);
  std::string order;
  while (!ring.Empty()) {
    order += static_cast<char>(ring.Front());
    ring.Pop();
  }
  EXPECT_EQ(order, "cdef");
}

TEST(ByteRing, FrontRunStopsAtTheEndOfStorage) {
  ByteRing ring(4);
  const uint8_t bytes[] = {1, 2, 3};
  ring.Push(bytes);
  ring.Pop(2);
  ring.Push(bytes);
  EXPECT_EQ(ring.FrontRun().size(), 2u);  // 3 then 1 at the end of storage; 2, 3 wrap
}

TEST(KitTables, BaudCodesAndParityLetters) {
  struct Row {
    int code;
    int bps;
  } rows[] = {{110, 110},   {150, 150},    {300, 300},   {600, 600},     {1200, 1200},
              {2400, 2400}, {4800, 4800},  {9600, 9600}, {19200, 19200}, {38, 38400},
              {57, 57600},  {115, 115200}, {38400, 0},   {14400, 0},     {0, 0}};
  for (const Row& r : rows) EXPECT_EQ(KitBaudRate(r.code), r.bps) << r.code;
  EXPECT_EQ(KitParityLetter(0), 'N');
  EXPECT_EQ(KitParityLetter(1), 'O');
  EXPECT_EQ(KitParityLetter(3), 'E');
  EXPECT_EQ(KitParityLetter(5), 'M');
  EXPECT_EQ(KitParityLetter(7), 'S');
  EXPECT_EQ(KitParityLetter(2), '\0');
}

struct KitFixture : ::testing::Test {
  void SetUp() override {
    link.portPaths = {"/dev/ttyS0", "/dev/ttyS1"};
    peer.Attach(link);
    ASSERT_EQ(KitInitialise(link, true, true), 3);
    ASSERT_EQ(KitOpen(link, 1, 9600, 1, kParityNone, 8), kKitOk);
  }
  std::string ReadAll(int port = 1) {
    std::string out;
    EXPECT_EQ(KitRead(link, port, out, 100000), kKitOk);
    return out;
  }
  FakeClock clock;
  FakeSerialPeer peer{&clock};
  LinkState link;
};

TEST_F(KitFixture, OpenPassesTheLineSettingsAndNeedsAServedPort) {
  ASSERT_EQ(peer.configured.size(), 1u);
  EXPECT_EQ(peer.configured[0], (SerialLineSettings{9600, 'N', 8, 1}));
  EXPECT_EQ(peer.openedPaths[0], "/dev/ttyS0");
  ASSERT_EQ(KitInitialise(link, false, true), 3);
  EXPECT_FALSE(peer.isOpen);  // initialising closes what was open
  EXPECT_EQ(KitOpen(link, 1, 9600, 1, 0, 8), kKitNotServed);
  EXPECT_EQ(KitOpen(link, 2, 38, 2, kParityEven, 7), kKitOk);
  EXPECT_EQ(peer.configured.back(), (SerialLineSettings{38400, 'E', 7, 2}));
  EXPECT_EQ(peer.openedPaths.back(), "/dev/ttyS1");
  EXPECT_EQ(KitOpen(link, 2, 14400, 1, 0, 8), kKitBadSettings);
  EXPECT_EQ(KitOpen(link, 3, 9600, 1, 0, 8), kKitNotServed);
}

TEST_F(KitFixture, PresenceFollowsTheDeviceNames) {
  peer.presentPaths = {"/dev/ttyS1"};
  EXPECT_FALSE(KitPortPresent(link, 1));
  EXPECT_TRUE(KitPortPresent(link, 2));
  EXPECT_EQ(KitInitialise(link, true, true), 2);
}

TEST_F(KitFixture, FailedOpenKeepsItsReason) {
  KitShutDown(link);
  ASSERT_EQ(KitInitialise(link, true, false), 3);
  peer.openResult = {SerialOpenError::kBusy, 11, {}};
  EXPECT_EQ(KitOpen(link, 1, 9600, 1, 0, 8), kKitOpenFailed);
  EXPECT_EQ(link.ports[0].lastOpen.error, SerialOpenError::kBusy);
  EXPECT_FALSE(link.ports[0].open);
}

TEST_F(KitFixture, WritesGoOutInOrderAndWaitWhileTheLineStalls) {
  peer.writeLimit = 0;
  ASSERT_EQ(KitWrite(link, 1, "HELLO"), kKitOk);
  EXPECT_EQ(KitCounts(link, 1).transmitFree, kKitTransmitBuffer - 5);
  EXPECT_EQ(peer.written, "");
  peer.writeLimit = 2;
  ASSERT_EQ(KitWrite(link, 1, " WORLD"), kKitOk);
  for (int i = 0; i < 10; ++i) KitPoll(link, 1);
  EXPECT_EQ(peer.written, "HELLO WORLD");
  EXPECT_EQ(KitCounts(link, 1).transmitFree, kKitTransmitBuffer);
}

TEST_F(KitFixture, TextLongerThanTheTransmitBufferIsRefusedPastItsRoom) {
  peer.writeLimit = 0;
  EXPECT_EQ(KitWrite(link, 1, std::string(kKitTransmitBuffer + 1, 'x')), kKitBufferFull);
}

TEST_F(KitFixture, ReceivesChunksAsTheyArrive) {
  peer.Reply("P\r", "OK>\r\n", {.delay = 1.0, .chunks = 3, .spacing = 0.5});
  ASSERT_EQ(KitWrite(link, 1, "P\r"), kKitOk);
  EXPECT_EQ(KitCounts(link, 1).waiting, 0);
  clock.Advance(1.0);
  EXPECT_EQ(ReadAll(), "O");  // pieces of 1, 1 and 3 bytes, half a second apart
  clock.Advance(1.0);
  EXPECT_EQ(KitCounts(link, 1).waiting, 1);  // one piece per look at the device
  EXPECT_EQ(KitCounts(link, 1).waiting, 4);
  EXPECT_EQ(ReadAll(), "K>\r\n");
  KitByte none = KitReadByte(link, 1);
  EXPECT_FALSE(none.taken);
}

TEST_F(KitFixture, FlushDropsWhatArrivedButNotWhatIsStillOnTheWay) {
  peer.Send("stale");
  peer.Send("late", {.delay = 5});
  EXPECT_EQ(KitCounts(link, 1).waiting, 5);
  KitFlush(link, 1, kFlushBoth);
  EXPECT_EQ(KitCounts(link, 1).waiting, 0);
  clock.Advance(5);
  EXPECT_EQ(ReadAll(), "late");
}

TEST_F(KitFixture, FlowControlPausesTheSenderAt80AndResumesAt20PerCent) {
  KitFlowControlOn(link, 1, 20, 80, 17, 19);
  peer.Send(std::string(818, 'a'));  // one below 80 % of 1024 (819.2 -> 819)
  EXPECT_EQ(KitCounts(link, 1).waiting, 818);
  EXPECT_EQ(peer.written, "");
  peer.Send("b");
  KitPoll(link, 1);
  EXPECT_EQ(peer.written, "\x13");
  std::string out;
  ASSERT_EQ(KitRead(link, 1, out, 819 - 205), kKitOk);  // leaves 205, above 20 % (204)
  EXPECT_EQ(peer.written, "\x13");
  ASSERT_EQ(KitRead(link, 1, out, 1), kKitOk);
  EXPECT_EQ(peer.written, "\x13\x11");
}

TEST_F(KitFixture, FullReceiveBufferLeavesTheRestWithTheSystem) {
  peer.Send(std::string(1500, 'z'));
  EXPECT_EQ(KitCounts(link, 1).waiting, kKitReceiveBuffer);
  EXPECT_EQ(KitReceiveState(link, 1), 0);
  EXPECT_EQ(ReadAll().size(), 1500u);
}

TEST_F(KitFixture, XoffFromTheOtherEndHoldsTheTransmitterUntilXonOrResume) {
  KitFlowControlOn(link, 1, 20, 80, 17, 19);
  peer.Send("ab\x13");
  ASSERT_EQ(KitWrite(link, 1, "1"), kKitOk);  // the poll sees XOFF before sending
  EXPECT_EQ(peer.written, "");
  EXPECT_EQ(ReadAll(), "ab");  // the control characters are the kit's, not data
  peer.Send("\x11");
  KitPoll(link, 1);
  EXPECT_EQ(peer.written, "1");
  peer.Send("\x13");
  ASSERT_EQ(KitWrite(link, 1, "2"), kKitOk);
  EXPECT_EQ(peer.written, "1");
  KitResume(link, 1);
  EXPECT_EQ(peer.written, "12");
}

TEST_F(KitFixture, FlushStillHonoursAnXonAmongTheDroppedBytes) {
  KitFlowControlOn(link, 1, 20, 80, 17, 19);
  peer.Send("\x13");
  KitPoll(link, 1);
  peer.Send("junk\x11more");
  KitFlush(link, 1, kFlushBoth);
  ASSERT_EQ(KitWrite(link, 1, "go"), kKitOk);
  EXPECT_EQ(peer.written, "go");
}

TEST_F(KitFixture, WithoutFlowControlXonAndXoffAreData) {
  peer.Send("\x11\x13");
  EXPECT_EQ(ReadAll(), "\x11\x13");
}

TEST_F(KitFixture, TurningFlowControlOffTakesBackAnXoff) {
  KitFlowControlOn(link, 1, 20, 80, 17, 19);
  peer.Send(std::string(900, 'a'));
  KitPoll(link, 1);
  ASSERT_EQ(peer.written, "\x13");
  KitFlowControlOff(link, 1);
  EXPECT_EQ(peer.written, "\x13\x11");
}

// Without XON/XOFF no XON can ever release a pause the other end asked for earlier: the
// command that asks for an upload must still go out.
TEST_F(KitFixture, TurningFlowControlOffReleasesAPauseTheOtherEndAskedFor) {
  KitFlowControlOn(link, 1, 20, 80, 17, 19);
  peer.Send("\x13");
  KitPoll(link, 1);
  KitFlowControlOff(link, 1);
  ASSERT_EQ(KitWrite(link, 1, "O\r"), kKitOk);
  EXPECT_EQ(peer.written, "O\r");
}

TEST_F(KitFixture, LineStatusReportsErrorsOnceWithTheModemLines) {
  peer.modemStatus = kModemCts | kModemCarrier;
  int status = -1;
  ASSERT_EQ(KitLineStatus(link, 1, status), kKitOk);
  EXPECT_EQ(status, kModemCts | kModemCarrier);
  peer.ParityError();
  peer.FramingError();
  ASSERT_EQ(KitLineStatus(link, 1, status), kKitOk);
  EXPECT_EQ(status & 0xFF00, kLineParity | kLineFraming);
  ASSERT_EQ(KitLineStatus(link, 1, status), kKitOk);
  EXPECT_EQ(status & 0xFF00, 0);
  peer.Overrun();
  ASSERT_EQ(KitLineStatus(link, 1, status), kKitOk);
  EXPECT_EQ(status & 0xFF00, kLineOverrun);
  EXPECT_NE(KitPortVariable(link, 1, kPortVariableOverrun), 0);
  KitFlush(link, 1, kFlushReceive);
  EXPECT_EQ(KitPortVariable(link, 1, kPortVariableOverrun), 0);
}

TEST_F(KitFixture, SystemQueueLossIsAReceiveOverflow) {
  peer.SystemQueueOverrun();
  EXPECT_EQ(KitReceiveState(link, 1), kReceiveOverflowed);
  EXPECT_EQ(KitReceiveState(link, 1), 0);
  EXPECT_NE(KitPortVariable(link, 1, kPortVariableOverrun), 0);  // an upload lost data
}

TEST_F(KitFixture, BreakOnAndOff) {
  ASSERT_EQ(KitBreak(link, 1, true), kKitOk);
  EXPECT_TRUE(peer.breakOn);
  ASSERT_EQ(KitBreak(link, 1, false), kKitOk);
  EXPECT_EQ(peer.breaks, (std::vector<bool>{true, false}));
  EXPECT_EQ(KitBreak(link, 2, true), kKitNotOpen);
}

TEST_F(KitFixture, InterruptsOffWritesAndReadsTheDeviceDirectly) {
  peer.writeLimit = 0;
  ASSERT_EQ(KitWrite(link, 1, "queued"), kKitOk);
  KitInterruptsOff(link, 1, kInterruptReceive | kInterruptTransmit);
  peer.writeLimit = 3;
  ASSERT_EQ(KitWrite(link, 1, "\x81\x82\x83\x84\x85"), kKitOk);  // all out before returning
  EXPECT_EQ(peer.written, "\x81\x82\x83\x84\x85");
  peer.Send("\x13");
  KitFlowControlOn(link, 1, 20, 80, 17, 19);
  KitByte b = KitReadByte(link, 1);  // no flow-control filtering in direct mode
  ASSERT_TRUE(b.taken);
  EXPECT_EQ(b.byte, 0x13);
  KitInterruptsOn(link, 1, kInterruptReceive | kInterruptTransmit);
  EXPECT_EQ(peer.written, "\x81\x82\x83\x84\x85que");
}

TEST_F(KitFixture, DirectWriteGivesUpOnAStalledLine) {
  KitInterruptsOff(link, 1, kInterruptTransmit);
  peer.writeLimit = 0;
  EXPECT_EQ(KitWrite(link, 1, "x"), kKitWriteTimeout);
}

TEST_F(KitFixture, VanishedDeviceBecomesALineError) {
  peer.Send("partial");
  peer.Vanish();
  int status = 0;
  EXPECT_EQ(KitLineStatus(link, 1, status), kKitLineLost);
  EXPECT_EQ(KitWrite(link, 1, "x"), kKitLineLost);
  EXPECT_EQ(KitBreak(link, 1, true), kKitLineLost);
  EXPECT_EQ(KitCounts(link, 1).waiting, 0);
  EXPECT_TRUE(KitWaitFds(link).empty());
  EXPECT_FALSE(peer.isOpen);
  KitClose(link, 1);
  EXPECT_EQ(KitOpen(link, 1, 9600, 1, 0, 8), kKitOk);  // plugged back in
  EXPECT_EQ(KitLineStatus(link, 1, status), kKitOk);
}

TEST_F(KitFixture, SetLineKeepsTheBuffers) {
  peer.Send("kept");
  KitPoll(link, 1);
  ASSERT_EQ(KitSetLine(link, 1, 115, 1, kParityNone, 8), kKitOk);
  EXPECT_EQ(peer.configured.back(), (SerialLineSettings{115200, 'N', 8, 1}));
  EXPECT_EQ(ReadAll(), "kept");
  peer.refuseSettings = true;
  EXPECT_EQ(KitSetLine(link, 1, 9600, 1, kParityNone, 8), kKitBadSettings);
  EXPECT_EQ(KitSetLine(link, 2, 9600, 1, kParityNone, 8), kKitNotOpen);
}

}  // namespace
