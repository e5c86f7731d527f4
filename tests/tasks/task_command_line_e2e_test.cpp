// Tasks named on the command line, run in a real terminal (tmux) against the programmer
// emulator over a pseudo-terminal: a Task whose devices pass, one whose first device fails,
// and names that cannot be loaded, each with the exit status a script sees; and the
// production loop over Tasks of two programmer types.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "e2e/tmux_session.h"
#include "files/file_access.h"
#include "settings/programmer_type_table.h"
#include "settings/settings_record.h"
#include "shell/startup_tables.h"
#include "support/test_session.h"
#include "tasks/task_database.h"
#include "tasks/task_record_codec.h"

namespace {

std::string Built(const std::string& path) {
  return std::string(CHIPMATE_BINARY_DIR) + "/" + path;
}

// Binary mode keeps the carriage returns that the log check looks for. A file that cannot be
// opened gives an empty string, so the failure shows up in the caller's search.
std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// lines.tsk with "GOOD TASK" (AMD AM27C256, no data, one verify pass), and a CM.SET with
// logging on.
void PrepareDirectory(const std::string& dir) {
  TestSession t;
  Session& session = t.session;
  BuildStartupTables(session);
  FillProgrammerTypeValid(session.tables);
  // Drive T: stands for the test directory, which lets the database be named by a DOS path while
  // the file lands where the script later changes to.
  session.files.drives = ParseDriveMap("t=" + dir);
  session.options.taskDatabaseFile = "t:\\lines.tsk";
  TaskRecord task;
  task.taskName = "GOOD TASK";
  task.deviceNames[0] = "AMD AM27C256";
  task.dataSource = "None";
  task.verifyPasses = 1;
  // A failed assertion here returns only from this helper; the calling test is marked as failed
  // but goes on.
  ASSERT_TRUE(OpenTaskDatabase(session));
  ASSERT_EQ(InsertTask(session, EncodeTaskRecord(task)), TaskWrite::kWritten);
  CloseTaskDatabase(session);
  session.options.logEnabled = kTrue;
  SettingsRecord record = EncodeSettingsRecord(session.options, session.parameters);
  ClearTaskOnlyFields(record);
  // The stream is a temporary, so it is flushed and closed at the end of the statement, before the
  // program under test is started.
  std::ofstream(dir + "/CM.SET", std::ios::binary)
      .write(reinterpret_cast<const char*>(record.bytes.data()), kSettingsRecordSize);
}

// Builds the shell script typed into the terminal. The emulator runs in the background and writes
// a line beginning with PTY to emu.out; the loop waits up to 50 times 0.1 s, about five seconds,
// for it. The sed command strips that prefix, so "PTY /dev/pts/7" makes CMCOM1 "/dev/pts/7". The
// printf must directly follow the program, since any command between them would replace the status
// in $?.
std::string Script(const std::string& dir, const std::string& emulatorArgs,
                   const std::string& taskArgument) {
  return "cd " + dir + "\n( " + Built("tools/emulator/cm-emulator") +
         " --type 5 --record rec.txt " + emulatorArgs +
         " > emu.out & echo $! > emu.pid )\n"
         "for i in $(seq 50); do grep -q PTY emu.out 2>/dev/null && break; sleep 0.1; done\n"
         "export CMCOM1=$(sed -n 's/^PTY //p' emu.out)\n"
         "export CMFILES=" +
         Built("data/") + "\nenv TERM=tmux-256color LC_ALL=C.UTF-8 " + Built("chipmate") +
         " --task " + tmux_detail::Quote(taskArgument) +
         "\nprintf 'exit=%d\\n' $?\nkill $(cat emu.pid)\n";
}

// Gives each test its own terminal and directory, with the database and settings written before
// the program starts. A skip in SetUp also keeps the test body from running.
class CommandLineTask : public ::testing::Test {
 protected:
  void SetUp() override {
    struct stat st {};
    if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
    if (stat(Built("chipmate").c_str(), &st) != 0) GTEST_SKIP() << "no program";
    PrepareDirectory(tmux.Dir());
  }
  // Two devices at the Start prompt, then Exit.
  void ProcessTwoDevices() {
    // Each key is sent only after the text it answers has appeared, and the new total is awaited
    // before the next device. Keys sent without these waits could reach the wrong prompt.
    ASSERT_TRUE(tmux.WaitFor("Task setup complete", 20)) << tmux.Capture();
    tmux.SendKeys({"Enter"});
    for (const char* total : {"Total: 00001", "Total: 00002"}) {
      ASSERT_TRUE(tmux.WaitFor("Press Enter to begin", 20)) << tmux.Capture();
      tmux.SendKeys({"Enter"});
      ASSERT_TRUE(tmux.WaitFor(total)) << tmux.Capture();
    }
    ASSERT_TRUE(tmux.WaitFor("Press Enter to begin")) << tmux.Capture();
    tmux.SendKeys({"Right", "Enter"});
  }
  TmuxSession tmux;
};

// The name is given in small letters although the Task is stored as GOOD TASK, so the lookup from
// the command line must ignore case.
TEST_F(CommandLineTask, DevicesThatPassEndWithStatusZeroAfterTheTasksSetUp) {
  ASSERT_TRUE(tmux.Start(80, 25, Script(tmux.Dir(), "", "lines.tsk::good task")));
  ProcessTwoDevices();
  ASSERT_TRUE(tmux.WaitFor("exit=0", 20)) << tmux.Capture();
  std::string commands = Slurp(tmux.Dir() + "/rec.txt");
  EXPECT_NE(commands.find("AM27C256"), std::string::npos) << commands;
  EXPECT_NE(commands.find("123]"), std::string::npos) << commands;  // the Task's verify passes
  EXPECT_EQ(commands.find("223]"), std::string::npos) << commands;
}

TEST_F(CommandLineTask, ATaskWithADataFileLoadsItBeforeTheDevices) {
  {
    // The inner block ends this session before the program starts. SetUp has already created
    // lines.tsk with GOOD TASK, so this adds a second Task to the same database.
    TestSession t;
    Session& session = t.session;
    BuildStartupTables(session);
    FillProgrammerTypeValid(session.tables);
    session.files.drives = ParseDriveMap("t=" + tmux.Dir());
    session.options.taskDatabaseFile = "t:\\lines.tsk";
    TaskRecord task;
    task.taskName = "WITH DATA";
    task.deviceNames[0] = "AMD AM27C256";
    task.dataSource = "boot.hex";
    task.ioFormat = 83;
    ASSERT_TRUE(OpenTaskDatabase(session));
    ASSERT_EQ(InsertTask(session, EncodeTaskRecord(task)), TaskWrite::kWritten);
    CloseTaskDatabase(session);
    // Two Intel HEX records: four data bytes at address 0, then the end record. The checksum makes
    // the bytes of a record add up to zero modulo 256: 04+00+00+00+01+02+03+04 is 0E, and 0E+F2 is
    // 100 hex.
    std::ofstream(tmux.Dir() + "/boot.hex") << ":0400000001020304F2\r\n:00000001FF\r\n";
  }
  ASSERT_TRUE(tmux.Start(80, 25, Script(tmux.Dir(), "", "lines.tsk::WITH DATA")));
  ASSERT_TRUE(tmux.WaitFor("setup complete", 30)) << tmux.Capture();
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(tmux.WaitFor("Press Enter to begin", 20)) << tmux.Capture();
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(tmux.WaitFor("Total: 00001")) << tmux.Capture();
  ASSERT_TRUE(tmux.WaitFor("Press Enter to begin")) << tmux.Capture();
  tmux.SendKeys({"Right", "Enter"});
  ASSERT_TRUE(tmux.WaitFor("exit=0", 20)) << tmux.Capture();
  std::string commands = Slurp(tmux.Dir() + "/rec.txt");
  EXPECT_NE(commands.find("83A"), std::string::npos) << commands;  // the Task's format
}

TEST_F(CommandLineTask, AFailedDeviceEndsWithStatusOneAndIsLogged) {
  // The loop is not cut short by the failure: both totals are still reached, so the total counts
  // devices processed and not devices passed, and one failure among two is enough for status 1.
  ASSERT_TRUE(tmux.Start(80, 25, Script(tmux.Dir(), "--fail 1:0x24", "lines.tsk::GOOD TASK")));
  ProcessTwoDevices();
  ASSERT_TRUE(tmux.WaitFor("exit=1", 20)) << tmux.Capture();
  std::string log = Slurp(tmux.Dir() + "/cm.log");
  EXPECT_NE(log.find("AMD AM27C256\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find("\r\n1,"), std::string::npos) << log;  // one pass among the counts
}

TEST_F(CommandLineTask, ATaskThatCannotBeLoadedEndsWithStatusTwo) {
  const struct {
    const char* argument;
    const char* message;
  } cases[] = {
      {"lines.tsk::NO SUCH TASK", "Unable to load Task \"NO SUCH TASK\""},
      {"absent.tsk::GOOD TASK", "Task file not found"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.argument);
    // Every case gets a fresh terminal and directory, so text left on the screen by the previous
    // case cannot satisfy a wait. The fixture's own terminal stays unused here.
    TmuxSession run;
    PrepareDirectory(run.Dir());
    ASSERT_TRUE(run.Start(80, 25, Script(run.Dir(), "", c.argument)));
    ASSERT_TRUE(run.WaitFor(c.message, 20)) << run.Capture();
    // The message box waits for a key; the program exits only after it is answered.
    run.SendKeys({"Enter"});
    ASSERT_TRUE(run.WaitFor("exit=2", 20)) << run.Capture();
  }
}

// Production mode: Load Task and Process Devices over and over without menus. The second
// Task is for another programmer type; the operator connects that programmer (the emulator
// is told to play it) when told to.
TEST(ProductionLoop, TasksOfTwoTypesThenLeavingTheListSavesTheSetup) {
  // This is a plain test without the fixture, because it needs another database and no prepared
  // CM.SET, so the checks for tmux and the program are repeated.
  struct stat st {};
  if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
  if (stat(Built("chipmate").c_str(), &st) != 0) GTEST_SKIP() << "no program";
  TmuxSession tmux;
  {
    TestSession t;
    Session& session = t.session;
    BuildStartupTables(session);
    FillProgrammerTypeValid(session.tables);
    session.files.drives = ParseDriveMap("t=" + tmux.Dir());
    session.options.taskDatabaseFile = "t:\\cm.tsk";
    // ALPHA keeps type index 0 and is run on the emulator as first started, with no prompt to
    // connect another programmer. BETA carries index 15, which brings up that prompt.
    for (auto [name, type] : {std::pair{"ALPHA", 0}, std::pair{"BETA", 15}}) {
      TaskRecord task;
      task.taskName = name;
      task.deviceNames[0] = "AMD AM27C256";
      task.dataSource = "None";
      task.programmerTypeIndex = static_cast<int16_t>(type);
      ASSERT_TRUE(OpenTaskDatabase(session));
      ASSERT_EQ(InsertTask(session, EncodeTaskRecord(task)), TaskWrite::kWritten);
      CloseTaskDatabase(session);
    }
  }
  // Much the same script as above, but started with P instead of a Task name, and with the
  // emulator given a model file. That file does not exist yet; the test writes it later to make
  // the emulator change type.
  std::string script =
      "cd " + tmux.Dir() + "\n( " + Built("tools/emulator/cm-emulator") +
      " --type 5 --model-file model.txt --devices " + CHIPMATE_SOURCE_DIR +
      "/data/devices > emu.out & echo $! > emu.pid )\n"
      "for i in $(seq 50); do grep -q PTY emu.out 2>/dev/null && break; sleep 0.1; done\n"
      "export CMCOM1=$(sed -n 's/^PTY //p' emu.out)\nexport CMFILES=" +
      Built("data/") + "\nenv TERM=tmux-256color LC_ALL=C.UTF-8 " + Built("chipmate") +
      " P\nprintf 'exit=%d\\n' $?\nkill $(cat emu.pid)\n";
  ASSERT_TRUE(tmux.Start(80, 25, script));
  // Takes one Task through the loop: choose it, confirm the set-up, process one device, exit. An
  // assertion that fails inside the lambda ends only the lambda, and the test carries on with its
  // next statement.
  auto runTask = [&tmux](const std::string& name) {
    ASSERT_TRUE(tmux.WaitFor("Load Task", 20)) << tmux.Capture();
    tmux.SendKeys({name, "Enter"});
    ASSERT_TRUE(tmux.WaitFor("Task setup complete", 20)) << tmux.Capture();
    tmux.SendKeys({"Enter"});
    ASSERT_TRUE(tmux.WaitFor("Press Enter to begin", 20)) << tmux.Capture();
    tmux.SendKeys({"Enter"});
    ASSERT_TRUE(tmux.WaitFor("Total: 00001")) << tmux.Capture();
    ASSERT_TRUE(tmux.WaitFor("Press Enter to begin")) << tmux.Capture();
    tmux.SendKeys({"Right", "Enter"});
  };
  runTask("ALPHA");
  // The search is case sensitive, so the "setup" in "Task setup complete" cannot match.
  EXPECT_EQ(tmux.Capture().find("Setup"), std::string::npos);  // no menu bar
  // Written before BETA is chosen, so the new type is already there for the emulator when the
  // operator's Enter says the programmer is connected.
  std::ofstream(tmux.Dir() + "/model.txt") << "15\n";
  ASSERT_TRUE(tmux.WaitFor("Load Task", 20)) << tmux.Capture();
  tmux.SendKeys({"BETA", "Enter"});
  // This prompt comes between choosing the Task and the end of its set-up, which is why BETA is
  // stepped through by hand and not with runTask.
  ASSERT_TRUE(tmux.WaitFor("Ensure that the 4100 Programming System is connected", 20))
      << tmux.Capture();
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(tmux.WaitFor("Task setup complete", 20)) << tmux.Capture();
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(tmux.WaitFor("Press Enter to begin", 20)) << tmux.Capture();
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(tmux.WaitFor("Total: 00001")) << tmux.Capture();
  ASSERT_TRUE(tmux.WaitFor("Press Enter to begin")) << tmux.Capture();
  tmux.SendKeys({"Right", "Enter"});
  ASSERT_TRUE(tmux.WaitFor("Load Task", 20)) << tmux.Capture();
  // Escape in the list is the way out of the loop, and a run in which both devices passed ends
  // with status 0.
  tmux.SendKeys({"Escape"});
  ASSERT_TRUE(tmux.WaitFor("exit=0", 20)) << tmux.Capture();
  std::string setup = Slurp(tmux.Dir() + "/CM.SET");
  // The size is asserted first, so that reading the first byte below cannot run on an empty or
  // missing file.
  ASSERT_EQ(setup.size(), 976u);
  EXPECT_EQ(static_cast<uint8_t>(setup[0]), 15);  // the type of the last Task, saved at exit
}

}  // namespace
