// The real program in tmux, as a new user would make and change a Task: Add Task, the Edit
// Task dialog filled in and saved; then, in the next run, Edit Task on it. The task database
// the program leaves holds what was typed.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>

#include "e2e/program_pane.h"
#include "e2e/tmux_session.h"
#include "tasks/task_record_codec.h"

namespace {

void StartProgram(TmuxSession& tmux, const std::string& filesFrom = "") {
  for (const char* name : {"CM.SET", "cm.tsk"}) {
    if (filesFrom.empty()) break;
    std::ifstream in(filesFrom + "/" + name, std::ios::binary);
    std::ofstream(tmux.Dir() + "/" + name, std::ios::binary) << in.rdbuf();
  }
  const std::string files = "CMFILES=" + std::string(CHIPMATE_BINARY_DIR) + "/data";
  ASSERT_TRUE(tmux.Start(80, 25, ProgramPaneScript(tmux.Dir(), files)));
  if (filesFrom.empty()) {
    ASSERT_TRUE(tmux.WaitFor("defaults installed")) << tmux.Capture();
    tmux.SendKeys({"Escape"});
  }
  ASSERT_TRUE(tmux.WaitFor("Select menu with Alt+highlighted letter")) << tmux.Capture();
}

// Tasks menu, then the item `downs` rows below Load Task (the separator is skipped).
void TasksCommand(TmuxSession& tmux, int downs, const std::string& listTitle) {
  tmux.SendKeys({"M-t"});
  ASSERT_TRUE(tmux.WaitFor("Import Task...")) << tmux.Capture();
  for (int i = 0; i < downs; ++i) tmux.SendKeys({"Down"});
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(tmux.WaitFor(listTitle)) << tmux.Capture();
}

void LeaveListAndExit(TmuxSession& tmux) {
  tmux.SendKeys({"Escape"});
  ASSERT_TRUE(tmux.WaitGone("< Exit >")) << tmux.Capture();
  tmux.SendKeys({"M-x", "Enter"});
  ExpectTerminalGivenBack(tmux, "0");
}

// The only Task of the database the program left in dir.
TaskRecord StoredTask(const std::string& dir) {
  std::ifstream in(dir + "/cm.tsk", std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(bytes.size(), 7000u) << "header, index and one Task";
  if (bytes.size() != 7000u) return {};
  TaskRecordBytes record{};
  std::copy(bytes.begin() + 6000, bytes.end(), record.begin());
  return DecodeTaskRecord(record);
}

class TaskEditEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
    struct stat st {};
    if (stat(ProgramPath().c_str(), &st) != 0) GTEST_SKIP() << "no program at " << ProgramPath();
  }
  TmuxSession first;
  TmuxSession second;
};

}  // namespace

TEST_F(TaskEditEndToEnd, ANewTaskIsFilledInSavedAndEditedInTheNextRun) {
  StartProgram(first);
  TasksCommand(first, 2, "Add Task");
  first.SendKeys({"-l", "nightly"});
  first.SendKeys({"Enter"});
  ASSERT_TRUE(first.WaitFor("Edit Task \"NIGHTLY\"")) << first.Capture();
  first.SendKeys({"-l", "Night build"});
  first.SendKeys({"Tab"});
  first.SendKeys({"-l", "amd am27c256"});
  first.SendKeys({"Tab"});
  ASSERT_TRUE(first.WaitFor("1 AMD AM27C256")) << first.Capture();
  // Devices 2 to 5 stay blank; into the data sources, up from PC Disk File to None: the dialog
  // is drawn again without the data file.
  first.SendKeys({"Tab", "Tab", "Tab", "Tab", "Up"});
  ASSERT_TRUE(first.WaitGone("Data File")) << first.Capture();
  first.SendKeys({"Enter"});
  ASSERT_TRUE(first.WaitGone("Edit Task \"NIGHTLY\"")) << first.Capture();
  ASSERT_TRUE(first.WaitFor("Night build")) << first.Capture();  // the list's new row
  LeaveListAndExit(first);
  TaskRecord made = StoredTask(first.Dir());
  EXPECT_EQ(made.taskName, "NIGHTLY");
  EXPECT_EQ(made.description, "Night build");
  EXPECT_EQ(made.deviceNames[0], "AMD AM27C256");
  EXPECT_EQ(made.dataSource, "None");
  EXPECT_EQ(made.processCount, 1);

  StartProgram(second, first.Dir());
  TasksCommand(second, 1, "Edit Task");
  ASSERT_TRUE(second.WaitFor("NIGHTLY")) << second.Capture();
  second.SendKeys({"Enter"});
  ASSERT_TRUE(second.WaitFor("Edit Task \"NIGHTLY\"")) << second.Capture();
  ASSERT_TRUE(second.WaitFor("( ) PC Disk File")) << second.Capture();  // None read back
  second.SendKeys({"-l", "Weekly build"});
  // The grid: process 2 gets a blank check, so the Task has two processes.
  second.SendKeys({"Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "Right", "Space"});
  second.SendKeys({"Enter"});
  ASSERT_TRUE(second.WaitGone("Edit Task \"NIGHTLY\"")) << second.Capture();
  ASSERT_TRUE(second.WaitFor("Weekly build")) << second.Capture();
  LeaveListAndExit(second);
  TaskRecord edited = StoredTask(second.Dir());
  EXPECT_EQ(edited.description, "Weekly build");
  EXPECT_EQ(edited.deviceNames[0], "AMD AM27C256");
  EXPECT_EQ(edited.processBlankCheck, (ProcessFlags{0, -1, 0}));
  EXPECT_EQ(edited.processCount, 2);
  EXPECT_EQ(edited.dataSource, "None");
}
