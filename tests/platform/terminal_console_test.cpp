// The terminal console on a pseudo-terminal: raw mode and its undoing, keys and mouse through
// the wait, the size check and the redraw after a resize.
#include "platform/terminal_console.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/key_codes.h"
#include "platform/system_clock.h"

namespace {

// A pseudo-terminal whose output a thread keeps draining, so that writes never block.
class PtyConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* term = std::getenv("TERM");
    savedTerm_ = term != nullptr ? term : "";
    setenv("TERM", "xterm-256color", 1);
    // The frames are checked as their Unicode glyphs, whatever locale the tests run in.
    const char* all = std::getenv("LC_ALL");
    savedLcAll_ = all != nullptr ? std::optional<std::string>(all) : std::nullopt;
    setenv("LC_ALL", "C.UTF-8", 1);
    unsetenv("ESCDELAY");
    winsize size{25, 80, 0, 0};
    ASSERT_EQ(openpty(&master_, &slave_, nullptr, nullptr, &size), 0);
    reader_ = std::thread([this] { Drain(); });
  }

  void TearDown() override {
    stop_ = true;
    if (reader_.joinable()) reader_.join();
    if (master_ >= 0) close(master_);
    if (slave_ >= 0) close(slave_);
    setenv("TERM", savedTerm_.c_str(), 1);
    if (savedLcAll_) {
      setenv("LC_ALL", savedLcAll_->c_str(), 1);
    } else {
      unsetenv("LC_ALL");
    }
  }

  void Drain() {
    char buffer[4096];
    while (!stop_) {
      pollfd p{master_, POLLIN, 0};
      if (poll(&p, 1, 10) <= 0) continue;
      ssize_t n = read(master_, buffer, sizeof buffer);
      if (n <= 0) continue;
      std::lock_guard<std::mutex> lock(mutex_);
      output_.append(buffer, static_cast<size_t>(n));
    }
  }

  // What the terminal received since the last call; waits for `expected` up to ten seconds
  // (a loaded machine running sanitizer builds can be slow to pass pty output along).
  std::string TakeOutput(const std::string& expected = "") {
    for (int i = 0; i < 1000; ++i) {
      {
        std::lock_guard<std::mutex> lock(mutex_);
        if (output_.find(expected) != std::string::npos) {
          std::string taken = output_;
          output_.clear();
          return taken;
        }
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::lock_guard<std::mutex> lock(mutex_);
    std::string taken = output_;
    output_.clear();
    return taken;
  }

  void Type(const std::string& bytes) {
    ASSERT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }

  void SetSize(int columns, int rows) {
    winsize size{static_cast<unsigned short>(rows), static_cast<unsigned short>(columns), 0, 0};
    ioctl(master_, TIOCSWINSZ, &size);
  }

  SystemClock clock_;
  int master_ = -1;
  int slave_ = -1;

 private:
  std::string savedTerm_;
  std::optional<std::string> savedLcAll_;
  std::thread reader_;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::string output_;
};

bool SameSettings(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

TEST_F(PtyConsoleTest, OpensInRawModeAndCloseGivesTheTerminalBack) {
  termios before{};
  ASSERT_EQ(tcgetattr(slave_, &before), 0);
  TerminalConsole console(clock_, slave_, slave_);
  ASSERT_EQ(console.Open(), TerminalOpenStatus::kOpened);
  termios during{};
  tcgetattr(slave_, &during);
  EXPECT_EQ(during.c_lflag & (ISIG | ICANON | ECHO | IEXTEN), 0u);  // Ctrl-C, Ctrl-Z are keys
  EXPECT_EQ(during.c_iflag & (IXON | ICRNL), 0u);
  std::string entered = TakeOutput("\x1b[?1006h");
  EXPECT_NE(entered.find("\x1b[?1049h"), std::string::npos);  // the alternate screen
  EXPECT_NE(entered.find("\x1b[?1000h\x1b[?1002h\x1b[?1006h"), std::string::npos);

  console.Close();
  termios after{};
  tcgetattr(slave_, &after);
  EXPECT_TRUE(SameSettings(before, after));
  std::string left = TakeOutput("\x1b[?1049l");
  EXPECT_NE(left.find("\x1b[?1006l\x1b[?1002l\x1b[?1000l"), std::string::npos);
  EXPECT_NE(left.find("\x1b[?25h"), std::string::npos);
  EXPECT_NE(left.find("\x1b[?1049l"), std::string::npos);
  console.Close();  // a second close does nothing
}

// The message is printed on the small terminal itself, so it is broken at blanks to its width.
TEST_F(PtyConsoleTest, TooSmallTerminalIsLeftAloneWithAMessage) {
  struct Case {
    int columns;
    int rows;
    const char* message;
  } cases[] = {
      {80, 24,
       "Chipmate needs a terminal of at least 80 x 25; this one is 80 x 24. Please\n"
       "enlarge it."},
      {100, 20,
       "Chipmate needs a terminal of at least 80 x 25; this one is 100 x 20. Please enlarge it."},
      {40, 30,
       "Chipmate needs a terminal of at least 80\nx 25; this one is 40 x 30. Please\nenlarge it."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.columns) + " x " + std::to_string(c.rows));
    SetSize(c.columns, c.rows);
    termios before{};
    tcgetattr(slave_, &before);
    TerminalConsole console(clock_, slave_, slave_);
    EXPECT_EQ(console.Open(), TerminalOpenStatus::kTooSmall);
    EXPECT_EQ(console.OpenMessage(), c.message);
    termios after{};
    tcgetattr(slave_, &after);
    EXPECT_TRUE(SameSettings(before, after));
  }
}

TEST_F(PtyConsoleTest, RedirectedInputIsNotATerminal) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  TerminalConsole console(clock_, fds[0], slave_);
  EXPECT_EQ(console.Open(), TerminalOpenStatus::kNotATerminal);
  EXPECT_FALSE(console.OpenMessage().empty());
  close(fds[0]);
  close(fds[1]);
}

TEST_F(PtyConsoleTest, WaitReturnsAsSoonAsAKeyArrives) {
  TerminalConsole console(clock_, slave_, slave_);
  ASSERT_EQ(console.Open(), TerminalOpenStatus::kOpened);
  Type(
      "\x1b[A"
      "x\x03\x1bOP");
  double start = clock_.MonotonicSeconds();
  console.WaitForInput(30, {});
  EXPECT_LT(clock_.MonotonicSeconds() - start, 5);
  while (!console.KeyWaiting()) console.WaitForInput(1, {});  // the rest may trail a little
  EXPECT_EQ(console.ReadKey(), keys::kUp);
  for (int i = 0; i < 100 && !console.KeyWaiting(); ++i) console.WaitForInput(0.05, {});
  EXPECT_EQ(console.ReadKey(), 'x');
  for (int i = 0; i < 100 && !console.KeyWaiting(); ++i) console.WaitForInput(0.05, {});
  EXPECT_EQ(console.ReadKey(), keys::Ctrl('C'));
  for (int i = 0; i < 100 && !console.KeyWaiting(); ++i) console.WaitForInput(0.05, {});
  EXPECT_EQ(console.ReadKey(), keys::kF1);
  EXPECT_EQ(console.ReadKey(), 0);
}

TEST_F(PtyConsoleTest, LoneEscArrivesAfterTheShortDelay) {
  TerminalConsole console(clock_, slave_, slave_);
  ASSERT_EQ(console.Open(), TerminalOpenStatus::kOpened);
  Type("\x1b");
  double start = clock_.MonotonicSeconds();
  while (!console.KeyWaiting() && clock_.MonotonicSeconds() - start < 5) {
    console.WaitForInput(5, {});
  }
  EXPECT_EQ(console.ReadKey(), keys::kEsc);
  EXPECT_LT(clock_.MonotonicSeconds() - start, 2);
}

TEST_F(PtyConsoleTest, WaitEndsAtTheDeadlineOrWhenAnExtraDescriptorIsReadable) {
  TerminalConsole console(clock_, slave_, slave_);
  ASSERT_EQ(console.Open(), TerminalOpenStatus::kOpened);
  double start = clock_.MonotonicSeconds();
  console.WaitForInput(0.1, {});
  EXPECT_GE(clock_.MonotonicSeconds() - start, 0.099);

  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  ASSERT_EQ(write(fds[1], "s", 1), 1);
  start = clock_.MonotonicSeconds();
  int extra[] = {fds[0]};
  console.WaitForInput(30, extra);
  EXPECT_LT(clock_.MonotonicSeconds() - start, 5);
  EXPECT_FALSE(console.KeyWaiting());
  close(fds[0]);
  close(fds[1]);
}

TEST_F(PtyConsoleTest, PushedKeysComeFirstAndFlushEmptiesTheQueue) {
  TerminalConsole console(clock_, slave_, slave_);
  ASSERT_EQ(console.Open(), TerminalOpenStatus::kOpened);
  Type("ab");
  for (int i = 0; i < 100 && !console.KeyWaiting(); ++i) console.WaitForInput(0.05, {});
  console.PushKey(keys::kF2);
  EXPECT_EQ(console.ReadKey(), keys::kF2);
  EXPECT_EQ(console.ReadKey(), 'a');
  console.FlushKeyboard();
  EXPECT_FALSE(console.KeyWaiting());
}

TEST_F(PtyConsoleTest, AQuickClickIsSeenAsPressThenRelease) {
  TerminalConsole console(clock_, slave_, slave_);
  ASSERT_EQ(console.Open(), TerminalOpenStatus::kOpened);
  Type("\x1b[<0;10;5M\x1b[<0;10;5m");
  console.WaitForInput(5, {});
  MouseState press = console.Mouse();
  for (int i = 0; i < 100 && press.buttons == 0; ++i) {
    console.WaitForInput(0.05, {});
    press = console.Mouse();
  }
  EXPECT_EQ(press.buttons, 1);
  EXPECT_EQ(press.x / 8 + 1, 10);
  EXPECT_EQ(press.y / 8 + 1, 5);
  MouseState release = console.Mouse();
  for (int i = 0; i < 100 && release.buttons != 0; ++i) {
    console.WaitForInput(0.05, {});
    release = console.Mouse();
  }
  EXPECT_EQ(release.buttons, 0);
  EXPECT_EQ(release.x / 8 + 1, 10);
}

TEST_F(PtyConsoleTest, PresentSendsChangesAndAResizeRedrawsEverything) {
  TerminalConsole console(clock_, slave_, slave_);
  ASSERT_EQ(console.Open(), TerminalOpenStatus::kOpened);
  TakeOutput("\x1b[?1006h");
  CellScreen screen;
  screen.At(1, 1) = Cell{201, 113};
  console.Present(screen);
  // A full redraw ends by hiding the cursor; wait for all of it, so none trails into the next.
  std::string first = TakeOutput("\x1b[?25l");
  EXPECT_NE(first.find("\x1b[2J"), std::string::npos);
  EXPECT_NE(first.find("\u2554"), std::string::npos);
  screen.At(2, 1) = Cell{205, 113};
  console.Present(screen);
  // One cell, nothing more; the row's blanks after the frame corner were erased in its blue, so
  // only the background changes.
  EXPECT_EQ(TakeOutput("\u2550"), "\x1b[1;2H\x1b[47m\u2550");

  SetSize(80, 24);
  raise(SIGWINCH);  // the pty is not our controlling terminal, so no signal comes by itself
  console.WaitForInput(0.2, {});
  EXPECT_NE(TakeOutput("enlarge").find("this one is 80 x 24"), std::string::npos);
  Type("q");
  console.WaitForInput(0.2, {});
  EXPECT_FALSE(console.KeyWaiting());  // keys typed blind are dropped

  SetSize(100, 30);
  raise(SIGWINCH);
  console.WaitForInput(0.2, {});
  std::string redrawn = TakeOutput("\u2550");
  EXPECT_NE(redrawn.find("\x1b[2J"), std::string::npos);
  EXPECT_NE(redrawn.find("\u2554\u2550"), std::string::npos);
}

TEST_F(PtyConsoleTest, OnANarrowTerminalTheMessageWrapsAtBlanks) {
  TerminalConsole console(clock_, slave_, slave_);
  ASSERT_EQ(console.Open(), TerminalOpenStatus::kOpened);
  TakeOutput("\x1b[?1006h");
  SetSize(30, 10);
  raise(SIGWINCH);
  console.WaitForInput(0.2, {});
  std::string out = TakeOutput("enlarge it.");
  // Each line goes to its own row: "ESC [ n H" then at most 30 characters.
  std::vector<std::string> lines;
  for (size_t at = out.find("H", out.find("\x1b[1H")); at != std::string::npos;) {
    size_t next = out.find("\x1b[", at);
    lines.push_back(out.substr(at + 1, next == std::string::npos ? next : next - at - 1));
    at = next == std::string::npos ? next : out.find('H', next);
  }
  std::string joined;
  for (const std::string& line : lines) {
    EXPECT_LE(line.size(), 30u) << line;
    joined += (joined.empty() ? "" : " ") + line;
  }
  EXPECT_EQ(joined, TerminalTooSmallMessage(30, 10));
}

TEST_F(PtyConsoleTest, BellRingsTheTerminalBell) {
  TerminalConsole console(clock_, slave_, slave_);
  ASSERT_EQ(console.Open(), TerminalOpenStatus::kOpened);
  TakeOutput("\x1b[?1006h");
  console.Bell();
  EXPECT_EQ(TakeOutput("\a"), "\a");
}

}  // namespace
