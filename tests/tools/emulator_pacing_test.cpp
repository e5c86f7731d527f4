// The emulator's line as a real serial line: the rate it takes bytes at, its XOFF and XON
// around its buffer's marks, the note on a PC that sends on after an XOFF, and one run of the
// executable against a PC that ignores its XOFF.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "pacing.h"
#include "support/emulator_process.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

emu::LinePacing Pacing(int baud, size_t high = 256, size_t low = 64, size_t slack = 4096) {
  emu::LinePlan plan;
  plan.rateBaud = baud;
  plan.high = high;
  plan.low = low;
  plan.slack = slack;
  return emu::MakePacing(plan);
}

// What the programmer takes over `ms` of time in steps of 10 ms.
size_t TakeFor(emu::LinePacing& p, Clock::time_point& now, int ms) {
  size_t taken = 0;
  for (int t = 0; t < ms; t += 10) {
    now += milliseconds(10);
    emu::Advance(p, now);
    taken += emu::TakeDue(p).size();
  }
  return taken;
}

TEST(EmulatorPacing, TakesAndSendsAtTheLineRate) {
  for (int baud : {2400, 9600, 115200}) {
    SCOPED_TRACE(baud);
    emu::LinePacing p = Pacing(baud, 1 << 20, 1);
    Clock::time_point now = Clock::now();
    emu::Advance(p, now);
    (void)emu::Arrive(p, std::string(100000, 'x'));
    EXPECT_NEAR(static_cast<double>(TakeFor(p, now, 1000)), baud / 10.0, 1.0);
    // Output earns the same credit; a long sleep earns no more than a short burst.
    EXPECT_LE(emu::OutputAllowance(p), static_cast<size_t>(std::max(16, baud / 200)));
    now += std::chrono::seconds(5);
    emu::Advance(p, now);
    size_t burst = emu::OutputAllowance(p);
    EXPECT_LE(burst, static_cast<size_t>(std::max(16.0, baud / 10.0 * 0.05)));
    emu::Sent(p, burst);
    EXPECT_EQ(emu::OutputAllowance(p), 0u);
  }
  emu::LinePacing off = Pacing(0);
  EXPECT_FALSE(emu::Paced(off));
  EXPECT_EQ(emu::PacingWakeMs(off, true), -1);
}

TEST(EmulatorPacing, SendsXoffAboveTheHighMarkAndXonBelowTheLowOne) {
  emu::LinePacing p = Pacing(9600, 256, 64);
  Clock::time_point now = Clock::now();
  emu::Advance(p, now);
  (void)emu::Arrive(p, std::string(256, 'x'));
  EXPECT_EQ(p.control, "");  // at the mark, not above it
  (void)emu::Arrive(p, "x");
  EXPECT_EQ(p.control, "\x13");
  emu::ControlSent(p, 1);
  (void)emu::Arrive(p, std::string(40, 'x'));  // more may come; it is kept
  EXPECT_EQ(p.input.size(), 297u);
  TakeFor(p, now, 200);  // 192 taken: 105 left
  EXPECT_EQ(p.control, "");
  TakeFor(p, now, 50);  // 48 more: 57 left, below the low mark
  EXPECT_EQ(p.control, "\x11");
  emu::ControlSent(p, 1);
  TakeFor(p, now, 100);
  EXPECT_EQ(p.control, "");  // one XON per XOFF
  EXPECT_EQ(p.input, "");
}

TEST(EmulatorPacing, NotesAPcThatSendsOnAfterTheXoffWentOut) {
  emu::LinePacing p = Pacing(9600, 256, 64, 100);
  EXPECT_EQ(emu::Arrive(p, std::string(300, 'x')), "");
  EXPECT_EQ(emu::Arrive(p, std::string(500, 'x')), "");  // the XOFF is not out yet
  emu::ControlSent(p, 1);
  EXPECT_EQ(emu::Arrive(p, std::string(100, 'x')), "");
  EXPECT_EQ(emu::Arrive(p, "x"), "the PC sent 101 bytes after XOFF (slack 100)");
  EXPECT_EQ(emu::Arrive(p, "x"), "");  // once per XOFF
}

TEST(EmulatorPacing, ParsesTheLineOptions) {
  struct Case {
    std::vector<std::string> args;
    std::string error;
  };
  const Case cases[] = {
      {{"--line-rate", "9600"}, ""},
      {{"--line-rate", "x"}, "--line-rate needs a rate in bits per second"},
      {{"--line-rate", "10"}, "--line-rate needs a rate in bits per second"},
      {{"--baud", "19200"}, ""},
      {{"--flow-marks", "512,128"}, ""},
      {{"--flow-marks", "64,64"}, "--flow-marks needs HIGH,LOW with LOW below HIGH"},
      {{"--flow-marks", "512"}, "--flow-marks needs HIGH,LOW with LOW below HIGH"},
      {{"--xoff-slack", "0"}, ""},
      {{"--xoff-slack"}, "--xoff-slack needs a value"},
  };
  for (const Case& c : cases) {
    emu::LinePlan plan;
    std::string error;
    size_t i = 0;
    EXPECT_TRUE(emu::ParseLineOption(c.args, i, plan, error)) << c.args[0];
    EXPECT_EQ(error, c.error) << c.args[0];
  }
  emu::LinePlan plan;
  std::vector<std::string> args = {"--line-rate",  "2400",   "--flow-marks",
                                   "512,128",      "--baud", "19200",
                                   "--xoff-slack", "7",      "--type"};
  std::string error;
  size_t i = 0;
  for (; i < args.size() && emu::ParseLineOption(args, i, plan, error); ++i) {
  }
  EXPECT_EQ(i, 8u);  // "--type" is not one of them
  EXPECT_EQ(plan.rateBaud, 2400);
  EXPECT_EQ(plan.high, 512u);
  EXPECT_EQ(plan.low, 128u);
  EXPECT_EQ(plan.baud, 19200);
  EXPECT_EQ(plan.slack, 7u);
}

// A PC that writes a whole load at once and never looks at the line: the emulator holds it
// with XOFF, takes everything at the line's rate all the same, and notes the PC in its trace.
TEST(EmulatorExecutable, NotesAPcThatIgnoresItsXoff) {
  std::string trace = ::testing::TempDir() + "pacing_trace_" + std::to_string(getpid());
  EmulatorProcess emulator(
      {"--type", "35", "--line-rate", "115200", "--xoff-slack", "1000", "--trace", trace});
  ASSERT_FALSE(emulator.path.empty());
  int fd = open(emulator.path.c_str(), O_RDWR | O_NOCTTY);
  ASSERT_GE(fd, 0);
  termios t{};
  tcgetattr(fd, &t);
  cfmakeraw(&t);
  tcsetattr(fd, TCSANOW, &t);
  std::string load = "83A\rI\r";
  for (int address = 0; address < 0x1000; address += 16) {
    char record[64];
    int sum = 16 + (address >> 8) + (address & 0xFF);
    std::snprintf(record, sizeof record, ":10%04X00%s%02X\r\n", address,
                  std::string(32, '0').c_str(), (0x100 - sum) & 0xFF);
    load += record;
  }
  load += ":00000001FF\r\n";  // about 11.5 KB: a second on the line
  auto start = Clock::now();
  ASSERT_EQ(write(fd, load.data(), load.size()), static_cast<ssize_t>(load.size()));
  std::string answer;
  auto prompts = [&answer] {
    size_t n = 0;
    for (size_t at = answer.find(">\r\n"); at != std::string::npos;
         at = answer.find(">\r\n", at + 1))
      n += 1;
    return n;
  };
  while (prompts() < 2) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 5000) <= 0) break;
    char buf[256];
    ssize_t n = read(fd, buf, sizeof buf);
    if (n <= 0) break;
    answer.append(buf, static_cast<size_t>(n));
  }
  std::chrono::duration<double> took = Clock::now() - start;
  close(fd);
  emulator.Stop();
  // ">" for "83A" and at the end of the load; one hold and one release between them.
  EXPECT_EQ(prompts(), 2u);
  EXPECT_EQ(answer.substr(answer.size() - 3), ">\r\n");
  ASSERT_EQ(std::count(answer.begin(), answer.end(), '\x13'), 1) << answer;
  EXPECT_EQ(std::count(answer.begin(), answer.end(), '\x11'), 1) << answer;
  EXPECT_LT(answer.find('\x13'), answer.find('\x11'));
  EXPECT_GE(took.count(), static_cast<double>(load.size()) / 11520 * 0.9);
  std::ifstream in(trace);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("\nNOTE the PC sent "), std::string::npos) << text.str().substr(0, 400);
  std::remove(trace.c_str());
}

}  // namespace
