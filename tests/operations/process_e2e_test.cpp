// A new user's session in a real terminal (tmux) against the programmer emulator: select a
// device, switch logging on, Process Devices with three devices of which the second fails,
// see the counts, exit, and find the log entry.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "e2e/program_pane.h"
#include "e2e/tmux_session.h"

namespace {

std::string Built(const std::string& path) {
  return BuiltPath(path);
}

std::string Script(const std::string& dir) {
  return EmulatorPaneScript(dir, "--type 5 --fail 2:0x24");
}

TEST(ProcessDevicesEndToEnd, ThreeDevicesOneFailureCountedAndLogged) {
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
  // Setup, Session Data Logging: enabled, into cm.log.
  tmux.SendKeys({"M-s", "Up", "Up", "Enter"});
  ASSERT_TRUE(tmux.WaitFor("Data Logging:")) << tmux.Capture();
  tmux.SendKeys({"Left", "Tab", "Tab", "Enter"});
  ASSERT_TRUE(tmux.WaitGone("Data Logging:")) << tmux.Capture();
  tmux.SendKeys({"C-p"});
  ASSERT_TRUE(tmux.WaitFor("Press Enter to begin", 20)) << tmux.Capture();
  const char* totals[] = {"Pass: 00001  Total: 00001", "Pass: 00001  Total: 00002",
                          "Pass: 00002  Total: 00003"};
  for (const char* total : totals) {
    tmux.SendKeys({"Enter"});
    ASSERT_TRUE(tmux.WaitFor(total)) << tmux.Capture();
    ASSERT_TRUE(tmux.WaitFor("Press Enter to begin")) << tmux.Capture();
  }
  EXPECT_NE(tmux.Capture().find("PASS"), std::string::npos);
  tmux.SendKeys({"Right", "Enter"});
  ASSERT_TRUE(tmux.WaitGone("Waiting for start")) << tmux.Capture();
  tmux.SendKeys({"M-x", "Enter"});
  ASSERT_TRUE(tmux.WaitFor("after-chipmate")) << tmux.Capture();

  std::ifstream in(tmux.Dir() + "/cm.log", std::ios::binary);
  std::stringstream log;
  log << in.rdbuf();
  EXPECT_NE(log.str().find("AMD AM27C256\r\n"), std::string::npos) << log.str();
  EXPECT_NE(log.str().find("\r\n2,0,0,1,0,0\r\n"), std::string::npos) << log.str();
}

}  // namespace
