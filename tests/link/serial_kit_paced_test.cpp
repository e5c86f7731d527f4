// The kit's transmitter on a line paced by XON/XOFF, over a fake device whose system output
// queue drains at the line rate: what still leaves after the other end's XOFF, that
// everything arrives once and in order, and that the sleepers keep the line busy.
#include <gtest/gtest.h>

#include <string>

#include "link/serial_kit.h"
#include "support/fake_serial_device.h"

namespace {

struct Line {
  int baudCode;
  int parity;
  int dataBits;
  int stopBits;
};

// A text that shows any byte lost, doubled or out of place.
std::string Numbered(size_t size) {
  std::string text;
  for (size_t i = 0; i < size; ++i) text += static_cast<char>('!' + i % 90);
  return text;
}

constexpr int kTransmitSize = 4000;

struct PacedKit {
  explicit PacedKit(const Line& line) {
    link.portPaths = {"/dev/ttyS0", "/dev/ttyS1"};
    peer.Attach(link);
    peer.modelLine = true;
    (void)KitInitialise(link, true, false);
    // A buffer long enough for a text that outlasts the pause at the fastest rate.
    opened = KitOpen(link, 1, line.baudCode, line.stopBits, line.parity, line.dataBits, 0,
                     kTransmitSize);
    KitFlowControlOn(link, 1, 20, 80, 17, 19);
  }
  const KitPort& Port() const { return link.ports[0]; }
  size_t Limit() const { return KitQueueLimit(Port().line); }
  size_t Received() {
    peer.Transmit();
    return peer.written.size();
  }
  FakeClock clock;
  FakeSerialPeer peer{&clock};
  LinkState link;
  int opened = -1;
};

TEST(PacedKit, QueueLimitIsTwentyMillisecondsOfLineAtLeastSixteenBytes) {
  struct Row {
    SerialLineSettings line;
    size_t bytes;
  } rows[] = {
      {{300, 'N', 8, 1}, 16},    {{1200, 'N', 8, 1}, 16},    {{9600, 'N', 8, 1}, 19},
      {{9600, 'E', 7, 2}, 17},   {{19200, 'N', 8, 1}, 38},   {{38400, 'N', 8, 1}, 76},
      {{57600, 'N', 8, 1}, 115}, {{115200, 'N', 8, 1}, 230},
  };
  for (const Row& r : rows) EXPECT_EQ(KitQueueLimit(r.line), r.bytes) << r.line.baud;
}

// The other end pauses us a while after a long text started and lets go later. The kit
// polls every millisecond; it must take the XOFF at the first poll after it came.
TEST(PacedKit, AfterAnXoffNoMoreThanTheQueueLimitLeavesAndXonSendsTheRestOnce) {
  for (const Line& line : {Line{9600, kParityNone, 8, 1}, Line{115, kParityNone, 8, 1},
                           Line{1200, kParityEven, 7, 1}}) {
    SCOPED_TRACE(line.baudCode);
    PacedKit k(line);
    ASSERT_EQ(k.opened, kKitOk);
    const std::string text = Numbered(2000);
    const double xoffAt = 0.05, xonAt = 0.3;
    k.peer.Send("\x13", {.delay = xoffAt});
    k.peer.Send("\x11", {.delay = xonAt});
    ASSERT_EQ(KitWrite(k.link, 1, text), kKitOk);
    size_t atXoff = 0;
    bool paused = false;
    for (int ms = 1; ms <= 5000 && k.Received() < text.size(); ++ms) {
      k.clock.Advance(0.001);
      KitPoll(k.link, 1);
      if (k.Port().transmitHeld && !paused) {
        paused = true;
        atXoff = k.Received();
        ASSERT_FALSE(k.Port().transmit.Empty()) << "the text should outlast the pause";
      }
      if (k.clock.now < xonAt) continue;
      EXPECT_LE(k.Received() - atXoff, k.Limit()) << "bytes sent after the XOFF";
      break;
    }
    ASSERT_TRUE(paused);
    for (int ms = 1; ms <= 30000 && k.Received() < text.size(); ++ms) {
      k.clock.Advance(0.001);
      KitPoll(k.link, 1);
    }
    k.peer.Transmit();
    EXPECT_EQ(k.peer.written, text);
  }
}

// A sleeper takes its time from KitWaitSeconds and polls when it wakes: while the transmit
// buffer holds bytes, the system's queue must never run dry, so the text goes at line rate.
TEST(PacedKit, SleepersWakeInTimeToKeepTheLineBusy) {
  for (const Line& line : {Line{9600, kParityNone, 8, 1}, Line{115, kParityNone, 8, 1},
                           Line{300, kParityNone, 8, 1}}) {
    SCOPED_TRACE(line.baudCode);
    PacedKit k(line);
    ASSERT_EQ(k.opened, kKitOk);
    const std::string text = Numbered(1000);
    ASSERT_EQ(KitWrite(k.link, 1, text), kKitOk);
    EXPECT_LE(k.peer.OutputQueued(), k.Limit());
    int wakes = 0;
    while (!k.Port().transmit.Empty() && wakes < 100000) {
      k.clock.Advance(KitWaitSeconds(k.link, 0.5));
      ++wakes;
      EXPECT_GT(k.peer.OutputQueued(), 0u) << "the line fell idle at " << k.clock.now;
      KitPoll(k.link, 1);
      EXPECT_LE(k.peer.OutputQueued(), k.Limit());
    }
    EXPECT_TRUE(k.Port().transmit.Empty());
    EXPECT_DOUBLE_EQ(KitWaitSeconds(k.link, 0.5), 0.5) << "nothing more to send";
  }
}

TEST(PacedKit, HeldOrUnpacedOutputLetsTheSleeperSleep) {
  PacedKit k(Line{9600, kParityNone, 8, 1});
  k.peer.Send("\x13");
  KitPoll(k.link, 1);
  ASSERT_EQ(KitWrite(k.link, 1, Numbered(100)), kKitOk);
  EXPECT_DOUBLE_EQ(KitWaitSeconds(k.link, 0.5), 0.5);  // the XON will wake it
  KitFlowControlOff(k.link, 1);
  KitResume(k.link, 1);
  EXPECT_TRUE(k.Port().transmit.Empty());  // unpaced, the system takes it all
  EXPECT_GT(k.peer.OutputQueued(), k.Limit());
}

}  // namespace
