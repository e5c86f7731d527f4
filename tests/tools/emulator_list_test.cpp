// The emulator's device list ("40]") under the list options: the engine's answer for each
// plan, the options' checks, and the paced list and the hang-up of the real executable.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "engine.h"
#include "list_reply.h"
#include "support/emulator_process.h"

namespace {

emu::EngineState ListEngine(emu::ListReplyPlan plan) {
  emu::EngineConfig config;
  config.model = emu::FindModel(5);
  config.devices = emu::BuiltInDevices();
  config.list = std::move(plan);
  return emu::MakeEngine(std::move(config));
}

// The built-in list as the model sends it, cut to its first n lines (all for -1).
std::string ListLines(int n = -1) {
  const std::string all = emu::DeviceListText(emu::BuiltInDevices(), 0, 8);
  std::string text;
  for (const std::string& line : emu::ReplyLines(all)) {
    if (n-- == 0) break;
    text += line;
  }
  return text;
}

TEST(EmulatorList, EachPlanEndsTheListItsWay) {
  struct Case {
    const char* label;
    emu::ListReplyPlan plan;
    std::string answer;
    bool hangUp;
  };
  const Case cases[] = {
      {"no plan", {}, ListLines() + ">\r\n", false},
      {"F after 3 lines", {false, {}, 0, emu::ListStop::kFail, 3}, ListLines(3) + "F\r\n", false},
      {"silent after 2 lines", {false, {}, 0, emu::ListStop::kSilent, 2}, ListLines(2), false},
      {"hang-up after 4 lines", {false, {}, 0, emu::ListStop::kHangUp, 4}, ListLines(4), true},
      {"literal lines",
       {true, {"AB:1ABC2DEF", ":X:000", ""}, 0, emu::ListStop::kNone, 0},
       "AB:1ABC2DEF\r\n:X:000\r\n\r\n>\r\n",
       false},
      {"literal lines cut by F",
       {true, {"AMD:000", "A1:0", "A2:0"}, 0, emu::ListStop::kFail, 2},
       "AMD:000\r\nA1:0\r\nF\r\n",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    emu::EngineState engine = ListEngine(c.plan);
    EXPECT_EQ(emu::Feed(engine, "40]\r"), c.answer);
    EXPECT_TRUE(engine.listAnswered);
    EXPECT_EQ(engine.hangUpRequested, c.hangUp);
  }
}

// The literal file replaces the full list only; the algorithm lists stay the catalogue's.
TEST(EmulatorList, LiteralLinesLeaveTheAlgorithmListsAlone) {
  emu::EngineState engine = ListEngine({true, {"AB:1ABC2DEF"}, 0, emu::ListStop::kNone, 0});
  ASSERT_EQ(emu::Feed(engine, "14D]\r"), ">\r\n");
  EXPECT_EQ(emu::Feed(engine, "40]\r"), emu::DeviceListText(emu::BuiltInDevices(), 1, 8) + ">\r\n");
}

TEST(EmulatorList, OptionsTakeTheirValuesAndRefuseBadOnes) {
  const std::string file = ::testing::TempDir() + "emulator_list_" + std::to_string(getpid());
  {
    std::ofstream out(file, std::ios::binary);
    out << "AMD:000\r\nAM27C256:1ABC2DEF\n";
  }
  struct Case {
    std::vector<std::string> args;
    std::string error;  // empty: taken
  };
  const Case cases[] = {
      {{"--list-pause-ms", "20"}, ""},
      {{"--list-fail-after", "3"}, ""},
      {{"--list-silent-after", "0"}, ""},
      {{"--list-hangup-after", "7"}, ""},
      {{"--list-file", file}, ""},
      {{"--list-pause-ms", "x"}, "--list-pause-ms needs a number"},
      {{"--list-fail-after", "-1"}, "--list-fail-after needs a number"},
      {{"--list-hangup-after"}, "--list-hangup-after needs a value"},
      {{"--list-file", file + ".missing"}, "cannot read list file " + file + ".missing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0]);
    emu::ListReplyPlan plan;
    std::string error;
    size_t i = 0;
    EXPECT_TRUE(emu::ParseListOption(c.args, i, plan, error));
    EXPECT_EQ(error, c.error);
  }
  emu::ListReplyPlan plan;
  std::string error;
  size_t i = 0;
  const std::vector<std::string> args{"--list-file", file};
  ASSERT_TRUE(emu::ParseListOption(args, i, plan, error));
  EXPECT_EQ(i, 1u);
  EXPECT_EQ(plan.literalLines, (std::vector<std::string>{"AMD:000", "AM27C256:1ABC2DEF"}));
  const std::vector<std::string> other{"--silent"};
  i = 0;
  EXPECT_FALSE(emu::ParseListOption(other, i, plan, error));
  std::remove(file.c_str());
}

int OpenRawLine(const std::string& path) {
  const int fd = open(path.c_str(), O_RDWR | O_NOCTTY);
  if (fd < 0) return fd;
  termios t{};
  tcgetattr(fd, &t);
  cfmakeraw(&t);
  tcsetattr(fd, TCSANOW, &t);
  return fd;
}

// Reads lines until the line closes or two seconds pass without a byte; each line with the
// time it was complete.
struct TimedLine {
  std::string text;
  double at;
};
std::vector<TimedLine> ReadTimedLines(int fd, bool& closed) {
  std::vector<TimedLine> lines;
  const auto start = std::chrono::steady_clock::now();
  std::string pending;
  closed = false;
  for (;;) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 2000) <= 0) break;
    char buffer[256];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) {
      closed = true;
      break;
    }
    pending.append(buffer, static_cast<size_t>(n));
    for (size_t end; (end = pending.find("\r\n")) != std::string::npos;) {
      const std::chrono::duration<double> at = std::chrono::steady_clock::now() - start;
      lines.push_back({pending.substr(0, end), at.count()});
      pending.erase(0, end + 2);
    }
  }
  return lines;
}

TEST(EmulatorList, ExecutablePacesTheListAndHangsUpAfterIt) {
  EmulatorProcess emulator({"--list-pause-ms", "100", "--list-hangup-after", "4"});
  ASSERT_FALSE(emulator.path.empty()) << emulator.FirstLine();
  const int fd = OpenRawLine(emulator.path);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(write(fd, "40]\r", 4), 4);
  bool closed = false;
  const std::vector<TimedLine> lines = ReadTimedLines(fd, closed);
  close(fd);
  ASSERT_EQ(lines.size(), 4u);
  std::string text;
  for (const TimedLine& line : lines) text += line.text + "\r\n";
  EXPECT_EQ(text, ListLines(4));
  EXPECT_GE(lines[3].at - lines[0].at, 0.25);  // three pauses of 0.1 s at least
  EXPECT_TRUE(closed);
}

}  // namespace
