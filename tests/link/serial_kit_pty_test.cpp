// The kit on a real pseudo-terminal: traffic through the ring buffers, a descriptor callers
// can sleep on, and a hang-up that becomes a line error.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include "link/serial_kit.h"
#include "support/eventually.h"

namespace {

struct KitOnPty : ::testing::Test {
  void SetUp() override {
    char name[256] = {};
    ASSERT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0);
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    link.portPaths = {name, "/nonexistent/ttyS1"};
    UseTtyDevices(link);
    ASSERT_EQ(KitInitialise(link, true, false), 1);
    ASSERT_EQ(KitOpen(link, 1, 9600, 1, kParityNone, 8), kKitOk);
  }
  void TearDown() override {
    KitShutDown(link);
    if (master >= 0) close(master);
    close(slave);
  }
  int master = -1;
  int slave = -1;
  LinkState link;  // the real tty device
};

TEST_F(KitOnPty, BytesArriveThroughTheDescriptorAndTheRing) {
  std::vector<int> fds = KitWaitFds(link);
  ASSERT_EQ(fds.size(), 1u);
  ASSERT_EQ(write(master, "21>\r\n", 5), 5);
  pollfd p{fds[0], POLLIN, 0};
  ASSERT_EQ(poll(&p, 1, 2000), 1);  // a caller sleeping on it wakes
  std::string text;
  ASSERT_EQ(KitRead(link, 1, text, 100), kKitOk);
  EXPECT_EQ(text, "21>\r\n");
  ASSERT_EQ(KitWrite(link, 1, "X\r"), kKitOk);
  std::string sent;
  EXPECT_TRUE(Eventually([&] {
    char buffer[16];
    ssize_t n = read(master, buffer, sizeof buffer);
    if (n > 0) sent.append(buffer, static_cast<size_t>(n));
    return sent.size() >= 2;
  }));
  EXPECT_EQ(sent, "X\r");
}

TEST_F(KitOnPty, AFullReceiveBufferStopsWakingTheSleeper) {
  std::string lots(kKitReceiveBuffer + 100, 'r');
  ASSERT_EQ(write(master, lots.data(), lots.size()), static_cast<ssize_t>(lots.size()));
  ASSERT_TRUE(Eventually([&] { return KitCounts(link, 1).waiting == kKitReceiveBuffer; }));
  EXPECT_TRUE(KitWaitFds(link).empty());
  std::string some;
  ASSERT_EQ(KitRead(link, 1, some, 10), kKitOk);
  EXPECT_EQ(KitWaitFds(link).size(), 1u);
}

TEST_F(KitOnPty, ClosingTheOtherEndIsALineError) {
  close(master);
  master = -1;
  int status = 0;
  EXPECT_EQ(KitLineStatus(link, 1, status), kKitLineLost);
  EXPECT_EQ(KitWrite(link, 1, "B\r"), kKitLineLost);
  EXPECT_TRUE(KitWaitFds(link).empty());  // nothing left to wake a sleeper forever
}

TEST_F(KitOnPty, DirectWritesGoOutWholeBeforeReturning) {
  KitInterruptsOff(link, 1, kInterruptReceive | kInterruptTransmit);
  std::string data;
  for (int i = 0; i < 3000; ++i) data.push_back(static_cast<char>(i % 251));
  ASSERT_EQ(KitWrite(link, 1, data), kKitOk);
  std::string got;
  char buffer[4096];
  Eventually([&] {
    ssize_t n = read(master, buffer, sizeof buffer);
    if (n > 0) got.append(buffer, static_cast<size_t>(n));
    return got.size() >= data.size();
  });
  EXPECT_EQ(got, data);
  ASSERT_EQ(write(master, "\x13", 1), 1);
  KitByte b;
  ASSERT_TRUE(Eventually([&] { return (b = KitReadByte(link, 1)).taken; }));  // read directly
  EXPECT_EQ(b.byte, 0x13);
  KitInterruptsOn(link, 1, kInterruptReceive | kInterruptTransmit);
}

TEST_F(KitOnPty, FlushDropsWhatTheSystemHeld) {
  ASSERT_EQ(write(master, "stale", 5), 5);
  pollfd p{KitWaitFds(link).at(0), POLLIN, 0};
  ASSERT_EQ(poll(&p, 1, 2000), 1);
  KitFlush(link, 1, kFlushBoth);
  EXPECT_EQ(KitCounts(link, 1).waiting, 0);
}

}  // namespace
