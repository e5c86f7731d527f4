// A new user's RAM work in a real terminal (tmux) against the programmer emulator (type 35):
// Fill RAM with A5, View/Edit RAM showing the A5 bytes, one byte changed, Split RAM, exit; the
// sumchecks shown and the RAM the emulator dumps at its end tell what happened.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>

#include "e2e/program_pane.h"
#include "e2e/tmux_session.h"

namespace {

std::string Built(const std::string& path) {
  return BuiltPath(path);
}

std::string Script(const std::string& dir) {
  return EmulatorPaneScript(
      dir, "--type 35 --ram-dump ram.dump",
      "kill $(cat emu.pid)\nfor i in $(seq 50); do [ -s ram.dump ] && break; sleep 0.1; done\n");
}

TEST(RamEndToEnd, NewUserFillsEditsAndSplitsTheRam) {
  struct stat st {};
  if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
  if (stat(Built("chipmate").c_str(), &st) != 0) GTEST_SKIP() << "no program";
  TmuxSession tmux;
  ASSERT_TRUE(tmux.Start(80, 25, Script(tmux.Dir())));
  ASSERT_TRUE(tmux.WaitFor("defaults installed")) << tmux.Capture();
  tmux.SendKeys({"Enter"});
  // Options, Programmer Type: 414 Memory is the seventh model.
  tmux.SendKeys({"M-o", "Enter"});
  ASSERT_TRUE(tmux.WaitFor("414 Memory")) << tmux.Capture();
  tmux.SendKeys({"Down", "Down", "Down", "Down", "Down", "Down", "Enter"});
  ASSERT_TRUE(tmux.WaitGone("Programmer Type")) << tmux.Capture();
  tmux.SendKeys({"C-d"});
  ASSERT_TRUE(tmux.WaitFor("414 Memory- Version")) << tmux.Capture();
  tmux.SendKeys({"AMD AM27C256", "Enter"});
  ASSERT_TRUE(tmux.WaitGone("Select Device")) << tmux.Capture();

  // Data, Fill RAM (its hot letter R): all of RAM with A5.
  tmux.SendKeys({"M-d", "r"});
  ASSERT_TRUE(tmux.WaitFor("Fill All RAM With Data", 20)) << tmux.Capture();
  tmux.SendKeys({"A5", "Enter"});
  ASSERT_TRUE(tmux.WaitFor("RAM Fill Complete", 20)) << tmux.Capture();
  EXPECT_TRUE(tmux.WaitFor("Sumcheck \u2502 528000")) << tmux.Capture();  // 32 KiB of A5
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(tmux.WaitGone("RAM Fill Complete")) << tmux.Capture();

  // View/Edit RAM, the sixth item: byte 1 becomes 00.
  tmux.SendKeys({"M-d", "Down", "Down", "Down", "Down", "Down", "Enter"});
  ASSERT_TRUE(tmux.WaitFor("Cursor at location: 00000000", 20)) << tmux.Capture();
  EXPECT_TRUE(tmux.WaitFor("00000000  A5 A5 A5 A5")) << tmux.Capture();
  tmux.SendKeys({"Right", "Right", "0", "0"});
  ASSERT_TRUE(tmux.WaitFor("00000000  A5 00 A5 A5")) << tmux.Capture();
  ASSERT_TRUE(tmux.WaitFor("Cursor at location: 00000002")) << tmux.Capture();
  tmux.SendKeys({"Escape"});
  ASSERT_TRUE(tmux.WaitFor("Sumcheck \u2502 527F5B", 20)) << tmux.Capture();
  EXPECT_TRUE(tmux.WaitFor("Data Source \u2502 ?")) << tmux.Capture();

  // Split RAM, the eighth item, at 4000: the changed byte goes to the upper half.
  tmux.SendKeys({"M-d", "Down", "Down", "Down", "Down", "Down", "Down", "Down", "Enter"});
  ASSERT_TRUE(tmux.WaitFor("RAM Midpoint:", 20)) << tmux.Capture();
  tmux.SendKeys({"4000", "Enter"});
  ASSERT_TRUE(tmux.WaitFor("RAM Split Complete", 20)) << tmux.Capture();
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(tmux.WaitGone("RAM Split Complete")) << tmux.Capture();
  tmux.SendKeys({"M-x", "Enter"});
  ASSERT_TRUE(tmux.WaitFor("after-chipmate", 20)) << tmux.Capture();

  std::ifstream in(tmux.Dir() + "/ram.dump", std::ios::binary);
  std::string ram((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_EQ(ram.size(), 0x100000u);
  EXPECT_EQ(ram.substr(0, 2), "\xA5\xA5");
  EXPECT_EQ(ram.substr(0x4000, 2), std::string("\0\xA5", 2));
  EXPECT_EQ(ram.find('\0'), 0x4000u);  // the one changed byte, nowhere else
}

}  // namespace
