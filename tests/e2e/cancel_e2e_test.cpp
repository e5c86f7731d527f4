// Esc under a frozen programmer, as a user meets it: the status line says the operation is
// being cancelled at once, and the only box is the cancel message.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "e2e/program_pane.h"
#include "e2e/tmux_session.h"

namespace {

std::string Built(const std::string& path) {
  return BuiltPath(path);
}

std::string Script(const std::string& dir) {
  return EmulatorPaneScript(dir, "--type 5", "kill -CONT $(cat emu.pid); kill $(cat emu.pid)\n");
}

TEST(CancelEndToEnd, EscUnderAFrozenProgrammerIsAnsweredAtOnceWithOneBox) {
  struct stat st {};
  if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
  if (stat(Built("chipmate").c_str(), &st) != 0) GTEST_SKIP() << "no program";
  TmuxSession tmux;
  ASSERT_TRUE(tmux.Start(80, 25, Script(tmux.Dir())));
  ASSERT_TRUE(tmux.WaitFor("defaults installed")) << tmux.Capture();
  tmux.SendKeys({"Enter", "C-d"});
  ASSERT_TRUE(tmux.WaitFor("Select Device")) << tmux.Capture();
  tmux.SendKeys({"AMD AM27C256", "Enter"});
  ASSERT_TRUE(tmux.WaitGone("Select Device")) << tmux.Capture();
  tmux.SendKeys({"C-p"});
  ASSERT_TRUE(tmux.WaitFor("Press Enter to begin", 20)) << tmux.Capture();
  int pid = 0;
  std::ifstream(tmux.Dir() + "/emu.pid") >> pid;
  ASSERT_GT(pid, 0);
  ASSERT_EQ(kill(pid, SIGSTOP), 0);  // the programmer freezes mid-operation
  tmux.SendKeys({"Enter"});
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  const auto esc = std::chrono::steady_clock::now();
  tmux.SendKeys({"Escape"});
  ASSERT_TRUE(tmux.WaitFor("Cancelling operation...", 2)) << tmux.Capture();
  const double seen = std::chrono::duration<double>(std::chrono::steady_clock::now() - esc).count();
  RecordProperty("seconds_to_acknowledge", std::to_string(seen));
  ASSERT_TRUE(tmux.WaitFor("Operation Cancelled", 10)) << tmux.Capture();
  EXPECT_EQ(tmux.Capture().find("Programmer timeout"), std::string::npos) << tmux.Capture();
  kill(pid, SIGCONT);
  tmux.SendKeys({"Enter"});
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(tmux.Capture().find("Programmer timeout"), std::string::npos) << tmux.Capture();
}

}  // namespace
