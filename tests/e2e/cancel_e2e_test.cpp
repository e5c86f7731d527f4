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

std::string Script(const std::string& dir, const std::string& emulatorArgs = "--type 5") {
  return EmulatorPaneScript(dir, emulatorArgs, "kill -CONT $(cat emu.pid); kill $(cat emu.pid)\n");
}

// Up to the Start prompt of Process Devices with a device selected.
void StartProcessing(TmuxSession& tmux) {
  ASSERT_TRUE(tmux.WaitFor("defaults installed", 20)) << tmux.Capture();
  tmux.SendKeys({"Enter", "C-d"});
  ASSERT_TRUE(tmux.WaitFor("Select Device", 20)) << tmux.Capture();
  tmux.SendKeys({"AMD AM27C256", "Enter"});
  ASSERT_TRUE(tmux.WaitGone("Select Device", 20)) << tmux.Capture();
  tmux.SendKeys({"C-p"});
  ASSERT_TRUE(tmux.WaitFor("Press Enter to begin", 60)) << tmux.Capture();
}

TEST(CancelEndToEnd, EscUnderAFrozenProgrammerIsAnsweredAtOnceWithOneBox) {
  struct stat st {};
  if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
  if (stat(Built("chipmate").c_str(), &st) != 0) GTEST_SKIP() << "no program";
  TmuxSession tmux;
  ASSERT_TRUE(tmux.Start(80, 25, Script(tmux.Dir())));
  StartProcessing(tmux);
  if (HasFatalFailure()) return;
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

// A programmer whose every answer comes 0.4 s late: Esc during an operation is answered on the
// status line before the late answer and the break, and the cancel is the one box.
TEST(CancelEndToEnd, EscBeforeALateAnswerIsAnsweredAtOnceWithOneBox) {
  struct stat st {};
  if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
  if (stat(Built("chipmate").c_str(), &st) != 0) GTEST_SKIP() << "no program";
  TmuxSession tmux;
  ASSERT_TRUE(tmux.Start(80, 25, Script(tmux.Dir(), "--type 5 --delay-ms 400")));
  StartProcessing(tmux);
  if (HasFatalFailure()) return;
  tmux.SendKeys({"Enter"});
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  tmux.SendKeys({"Escape"});
  ASSERT_TRUE(tmux.WaitFor("Cancelling operation...", 2)) << tmux.Capture();
  ASSERT_TRUE(tmux.WaitFor("Operation Cancelled", 10)) << tmux.Capture();
  EXPECT_EQ(tmux.Capture().find("Programmer timeout"), std::string::npos) << tmux.Capture();
}

}  // namespace
