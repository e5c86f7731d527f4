// The real program in tmux against the programmer emulator, as a new user would work with a
// Task: Add Task with a device and the data source None, its General parameters changed, Exit;
// then, in the next run, Load Task with Ctrl-T, "Task setup complete" and the Task in the
// status window, devices run with the Task's parameters, Exit.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <string>

#include "e2e/program_pane.h"
#include "e2e/tmux_session.h"
#include "tasks/task_record_codec.h"

namespace {

std::string Built(const std::string& path) {
  return std::string(CHIPMATE_BINARY_DIR) + "/" + path;
}

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The emulator on its pseudo-terminal, then the program in the pane with COM1 pointed at it.
void StartWithEmulator(TmuxSession& tmux, const std::string& filesFrom = "") {
  for (const char* name : {"CM.SET", "cm.tsk"}) {
    if (filesFrom.empty()) break;
    std::ifstream in(filesFrom + "/" + name, std::ios::binary);
    std::ofstream(tmux.Dir() + "/" + name, std::ios::binary) << in.rdbuf();
  }
  std::string emulator = "cd " + tmux.Dir() + "\n( " + Built("tools/emulator/cm-emulator") +
                         " --type 5 --record rec.txt > emu.out & )\n"
                         "for i in $(seq 50); do grep -q PTY emu.out 2>/dev/null && break; "
                         "sleep 0.1; done\n"
                         "export COM1PATH=$(sed -n 's/^PTY //p' emu.out)\n";
  std::string environment = "CMFILES=" + Built("data") + " CMCOM1=$COM1PATH";
  ASSERT_TRUE(tmux.Start(80, 25, emulator + ProgramPaneScript(tmux.Dir(), environment)));
  if (filesFrom.empty()) {
    ASSERT_TRUE(tmux.WaitFor("defaults installed")) << tmux.Capture();
    tmux.SendKeys({"Escape"});
  }
  ASSERT_TRUE(tmux.WaitFor("Select menu with Alt+highlighted letter")) << tmux.Capture();
}

TaskRecord StoredTask(const std::string& dir) {
  const std::string bytes = Slurp(dir + "/cm.tsk");
  EXPECT_EQ(bytes.size(), 7000u) << "header, index and one Task";
  if (bytes.size() != 7000u) return {};
  TaskRecordBytes record{};
  std::copy(bytes.begin() + 6000, bytes.end(), record.begin());
  return DecodeTaskRecord(record);
}

}  // namespace

TEST(TaskLoadEndToEnd, ANewTaskMadeWithOnePassIsLoadedWithCtrlTInTheNextRunAndRun) {
  if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
  struct stat st {};
  if (stat(ProgramPath().c_str(), &st) != 0) GTEST_SKIP() << "no program at " << ProgramPath();
  TmuxSession first;
  StartWithEmulator(first);
  first.SendKeys({"M-t"});
  ASSERT_TRUE(first.WaitFor("Import Task...")) << first.Capture();
  first.SendKeys({"Down", "Down", "Enter"});  // Add Task
  ASSERT_TRUE(first.WaitFor("Add Task")) << first.Capture();
  first.SendKeys({"-l", "nightly"});
  first.SendKeys({"Enter"});
  ASSERT_TRUE(first.WaitFor("Edit Task \"NIGHTLY\"")) << first.Capture();
  first.SendKeys({"-l", "Night build"});
  first.SendKeys({"Tab"});
  first.SendKeys({"-l", "amd am27c256"});
  first.SendKeys({"Tab"});
  ASSERT_TRUE(first.WaitFor("1 AMD AM27C256")) << first.Capture();
  first.SendKeys({"Tab", "Tab", "Tab", "Tab", "Up"});  // data source None
  ASSERT_TRUE(first.WaitGone("Data File")) << first.Capture();
  first.SendKeys({"M-m"});
  ASSERT_TRUE(first.WaitFor("More Task Parameters")) << first.Capture();
  first.SendKeys({"Enter"});  // General Parameters
  ASSERT_TRUE(first.WaitFor("Verify Passes")) << first.Capture();
  first.SendKeys({"Down", "Enter"});  // one verify pass
  ASSERT_TRUE(first.WaitGone("Verify Passes")) << first.Capture();
  first.SendKeys({"Tab", "Enter"});  // from "< More... >" to "< Save >"
  ASSERT_TRUE(first.WaitGone("Edit Task \"NIGHTLY\"")) << first.Capture();
  ASSERT_TRUE(first.WaitFor("Night build")) << first.Capture();
  first.SendKeys({"Escape"});
  ASSERT_TRUE(first.WaitGone("< Exit >")) << first.Capture();
  first.SendKeys({"M-x", "Enter"});
  ExpectTerminalGivenBack(first, "0");
  TaskRecord made = StoredTask(first.Dir());
  EXPECT_EQ(made.deviceNames[0], "AMD AM27C256");
  EXPECT_EQ(made.dataSource, "None");
  EXPECT_EQ(made.verifyPasses, 1);

  TmuxSession second;
  StartWithEmulator(second, first.Dir());
  second.SendKeys({"C-t"});
  ASSERT_TRUE(second.WaitFor("Load Task")) << second.Capture();
  ASSERT_TRUE(second.WaitFor("Night build")) << second.Capture();
  second.SendKeys({"Enter"});
  ASSERT_TRUE(second.WaitFor("Task setup complete", 20)) << second.Capture();
  second.SendKeys({"Enter"});
  // Process Devices follows at once; the status window names the Task.
  ASSERT_TRUE(second.WaitFor("Press Enter to begin", 20)) << second.Capture();
  EXPECT_NE(second.Capture().find("NIGHTLY"), std::string::npos) << second.Capture();
  second.SendKeys({"Enter"});
  ASSERT_TRUE(second.WaitFor("Total: 00001")) << second.Capture();
  ASSERT_TRUE(second.WaitFor("Press Enter to begin")) << second.Capture();
  second.SendKeys({"Right", "Enter"});
  ASSERT_TRUE(second.WaitFor("Select menu with Alt+highlighted letter")) << second.Capture();
  EXPECT_NE(second.Capture().find("NIGHTLY"), std::string::npos) << second.Capture();
  second.SendKeys({"M-x", "Enter"});
  ExpectTerminalGivenBack(second, "0");
  std::string commands = Slurp(second.Dir() + "/rec.txt");
  EXPECT_NE(commands.find("AM27C256"), std::string::npos) << commands;
  EXPECT_NE(commands.find("123]"), std::string::npos) << commands;  // the Task's one pass
}
