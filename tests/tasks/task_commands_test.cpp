/*
 * Runs the Task commands for loading, editing, removing, duplicating and importing against real
 * database files in a temporary files directory, with scripted keys standing in for the operator.
 * Tests store Tasks first, script the keys next and only then call the command, which runs until
 * the script has ended its dialogs. Results are read from three places: the session's fields, the
 * database opened again, and the text of all screens presented. The database is opened and closed
 * around each direct access, so the commands find it closed.
 */
#include "tasks/task_commands.h"

#include <gtest/gtest.h>

#include "catalogue/catalogue_fixture.h"
#include "files/file_access.h"
#include "screen/keys.h"
#include "settings/programmer_type_table.h"
#include "tasks/load_task.h"
#include "tasks/task_database.h"
#include "tasks/task_list_dialog.h"
#include "tasks/task_record_codec.h"
#include "tasks/task_record_rules.h"
#include "text/text_helpers.h"

namespace {

// A session with the catalogue loaded, a task database in the files directory, and every
// screen presented kept for reading back boxes that have closed again.
class TaskCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    FillProgrammerTypeValid(session.tables);
    f.Load(StandardCatalogue());
    session.options.taskDatabaseFile = session.run.filesDirectory + "cm.tsk";
    // Boxes that open and close within one command leave no trace on the final screen, so each
    // presented screen is appended. A test that sets its own callback replaces this one, and Shown
    // then finds nothing new.
    f.console.onPresent = [this](const CellScreen& screen) { pictures += ScreenPicture(screen); };
  }
  // Also covers a test that an assertion left while the database was open.
  void TearDown() override { CloseAllFiles(session); }

  void Store(const std::vector<TaskRecord>& tasks) {
    for (const TaskRecord& task : tasks) {
      ASSERT_TRUE(OpenTaskDatabase(session));
      ASSERT_EQ(InsertTask(session, EncodeTaskRecord(task)), TaskWrite::kWritten);
      CloseTaskDatabase(session);
    }
  }
  // Gives the names in list order, with entries counted from 1. It uses EXPECT because the ASSERT
  // macros return without a value and do not compile in a function that returns one.
  std::vector<std::string> StoredNames() {
    std::vector<std::string> names;
    EXPECT_TRUE(OpenTaskDatabase(session));
    for (int i = 1; i <= session.tasks.taskCount; ++i) {
      ReadTaskEntry(session, i);
      names.push_back(session.tasks.taskListName);
    }
    CloseTaskDatabase(session);
    return names;
  }
  bool Shown(const std::string& text) const { return pictures.find(text) != std::string::npos; }
  // Checks both ends of a dialog run: no scripted key was left unread, and every window that was
  // opened has been closed.
  void Finish() {
    EXPECT_TRUE(f.console.ScriptDone());
    EXPECT_EQ(session.screen.windowDepth, 0);
  }

  CatalogueFixture f;
  Session& session = f.session;
  std::string pictures;
};

// A Task that only labels: it needs neither device information nor the programmer.
TaskRecord LabelOnly(const std::string& name) {
  TaskRecord task;
  task.taskName = name;
  task.dateStamp = "02-03-1995";
  // A new TaskRecord has illegal bit check, program and verify on in its first process, so all
  // three must be cleared before labelling is the only operation. A flag that is on is held as -1.
  task.processIllegalBitCheck = {0, 0, 0};
  task.processProgram = {0, 0, 0};
  task.processVerify = {0, 0, 0};
  task.processLabel = {-1, 0, 0};
  return task;
}

// Leaves the process flags at their defaults, so unlike LabelOnly this Task does device operations
// and needs device information to load.
TaskRecord Programs(const std::string& name, const std::string& dataSource) {
  TaskRecord task;
  task.taskName = name;
  task.deviceNames[0] = "F/P 1234";
  task.dataSource = dataSource;
  return task;
}

// Blanks around the typed name, the run of blanks inside it and its case must not matter: "  my
// task " finds MY TASK. ANOTHER sorts before it, hence list position 2 below.
TEST_F(TaskCommands, LoadsATaskTypedWithBlanksAndSmallLetters) {
  TaskRecord task = LabelOnly("MY TASK");
  task.verifyPasses = 1;
  Store({LabelOnly("ANOTHER"), task});
  f.console.Type("  my   task ");
  f.console.Keys({kEnter, kEnter});  // the name, then "Task setup complete"
  EXPECT_TRUE(RunTaskCommand(session, kTaskCommandLoad));
  Finish();
  EXPECT_TRUE(Shown("Task setup complete"));
  EXPECT_TRUE(Shown("Load Task"));
  EXPECT_EQ(session.run.currentTaskName, "MY TASK");
  EXPECT_EQ(session.parameters.verifyPasses, 1);
  EXPECT_EQ(session.run.helpItem, 416);
  // The list position is kept for the next list.
  ASSERT_TRUE(OpenTaskDatabase(session));
  EXPECT_EQ(session.tasks.currentTaskIndex, 2);
  CloseTaskDatabase(session);
}

TEST_F(TaskCommands, ANameNotThereIsReportedByHowItWasAskedFor) {
  Store({LabelOnly("ALPHA"), LabelOnly("OMEGA")});
  f.console.Type("NOPE");
  // The wrong name is asked for twice, first with Enter in the name field and then with Enter two
  // Tabs further on. The Enter after each closes the message, and Esc leaves the list.
  f.console.Keys({kEnter, kEnter, kTab, kTab, kEnter, kEnter, kEsc});
  EXPECT_FALSE(RunTaskCommand(session, kTaskCommandLoad));
  Finish();
  // The two messages differ only in capitals and Shown compares exactly, so both must really have
  // appeared.
  EXPECT_TRUE(Shown("TASK not found"));
  EXPECT_TRUE(Shown("Task not found"));
  EXPECT_EQ(session.run.currentTaskName, "");
}

TEST_F(TaskCommands, TheListRowsAndTheScrollBarThumb) {
  std::vector<TaskRecord> tasks;
  for (char c = 'A'; c <= 'I'; ++c) tasks.push_back(LabelOnly(std::string("TASK ") + c));
  tasks[0].description = "first of nine";
  Store(tasks);
  std::vector<std::vector<std::string>> screens;
  f.console.Keys({kTab, kHome, kEsc});
  f.console.onPresent = [&](const CellScreen& cells) { screens.push_back(ScreenText(cells)); };
  EXPECT_FALSE(RunTaskCommand(session, kTaskCommandEdit));
  Finish();
  ASSERT_GE(screens.size(), 3u);
  // The window's inside starts at column 2, row 3; the list's frame at its row 6. The last
  // Task added is current: the list shows it on its fourth row or as near as it can.
  const std::vector<std::string>& first = screens.front();
  EXPECT_EQ(first[9].substr(4, 70), TaskListRow("TASK B", ""));
  EXPECT_EQ(first[9][75], '\x1E');   // up arrow
  EXPECT_EQ(first[15][75], '\xDB');  // thumb on track row 6 at the last Task
  EXPECT_EQ(first[16][75], '\x1F');  // down arrow
  EXPECT_NE(first[5].find("TASK I"), std::string::npos);
  const std::vector<std::string>& home = screens.back();
  EXPECT_EQ(home[9].substr(4, 70), TaskListRow("TASK A", "first of nine"));
  EXPECT_EQ(home[10][75], '\xDB');                       // track row 1 at the first
  EXPECT_NE(home[5].find("TASK A"), std::string::npos);  // the name kept in step

  // The thumb track has six rows. The expected rows agree with 1 + (position-1)*5/(count-1)
  // rounded up: 5 of 10 gives 3.2 and so row 4, while 4 of 16 gives exactly 2. Row 1 is thus kept
  // for the first Task.
  const struct {
    int position, count, row;
  } thumbs[] = {{1, 9, 1}, {9, 9, 6}, {2, 9, 2}, {5, 10, 4}, {3, 20, 2}, {4, 16, 2}};
  for (const auto& t : thumbs) {
    EXPECT_EQ(TaskListThumbRow(t.position, t.count), t.row) << t.position << "/" << t.count;
  }
}

TEST_F(TaskCommands, ANewPathInTheDatabaseFieldRestartsTheListWithIt) {
  Store({LabelOnly("ONLY HERE")});
  // The new path must pass as a DOS name: T: stands for the files directory.
  session.files.drives = ParseDriveMap("c=/,t=" + f.Directory().string());
  const std::string other = "t:\\other.tsk";
  f.console.Keys({kUp});  // from the name field to the database field
  f.console.Type(other);
  f.console.Keys({kEnter});
  // Esc is held back until the empty list is on the screen; sent earlier it could close the first
  // list before the new path took effect.
  f.console.KeysWhenShown("Task database is empty", {kEsc});
  EXPECT_FALSE(RunTaskCommand(session, kTaskCommandLoad));
  Finish();
  // The new path stays in the options although the command itself was cancelled and returned
  // false.
  EXPECT_EQ(session.options.taskDatabaseFile, other);
  EXPECT_TRUE(Shown("ONLY HERE"));
  EXPECT_TRUE(Shown("Task database is empty"));
}

TEST_F(TaskCommands, EscInTheProcessListLoadsNothing) {
  TaskRecord task = Programs("THREE", "None");
  // With more than one process the user has to choose. Only the first has flags set by default, so
  // the others are listed as "No Operations".
  task.processCount = 3;
  task.verifyPasses = 1;
  Store({task});
  session.run.simulationMode = kTrue;
  ProgrammingParameters before = session.parameters;
  f.console.Keys({kEnter, kEsc, kEsc});  // the Task, the process list, the task list
  EXPECT_FALSE(RunTaskCommand(session, kTaskCommandLoad));
  Finish();
  EXPECT_TRUE(Shown("Choose a Process for Task \"THREE\""));
  EXPECT_TRUE(Shown("Illegal Bit Check/Program/Verify"));
  EXPECT_TRUE(Shown("No Operations"));
  EXPECT_EQ(session.run.currentTaskName, "");
  // Comparing encoded records covers every parameter the settings record holds in one check. Both
  // sides use the current options, so only a change in the parameters can make them differ.
  EXPECT_EQ(EncodeSettingsRecord(session.options, session.parameters).bytes,
            EncodeSettingsRecord(session.options, before).bytes);
}

TEST_F(TaskCommands, DataSourceNoneSetsUpAndAPathHoldingNoneIsAPath) {
  // None is recognised whatever its case and surrounding blanks, but only as the whole text; a
  // path with a directory called none is still a file to load.
  Store({Programs("PLAIN", " none "), Programs("PATH", "c:\\none\\boot.hex")});
  session.run.simulationMode = kTrue;
  session.run.errorFileStatus = -1;
  LoadTask(session, "PLAIN");
  EXPECT_EQ(session.run.currentTaskName, "PLAIN") << session.run.pendingMessage;
  EXPECT_EQ(session.run.statusDataSource, "None");
  EXPECT_EQ(session.options.deviceName, "F/P 1234");
  EXPECT_TRUE(Shown("Task setup complete"));

  // Without this the "Task setup complete" of the first load would still be found below.
  pictures.clear();
  LoadTask(session, "PATH");  // no window is open: the boxes go by without keys
  // PLAIN was loaded a moment ago, so the empty name shows that a failed load leaves no Task
  // counted as loaded.
  EXPECT_EQ(session.run.currentTaskName, "");
  EXPECT_FALSE(Shown("Task setup complete"));
}

TEST_F(TaskCommands, ALabelOnlyTaskLoadsWithoutDeviceInformation) {
  Store({LabelOnly("LABELS")});
  // The same setting makes a Task with device operations fail in
  // OperationsWithoutDeviceInformationAreRefused; here it must not matter.
  session.run.deviceListsPresent = kFalse;
  LoadTask(session, "LABELS");
  EXPECT_EQ(session.run.currentTaskName, "LABELS");
  EXPECT_EQ(session.run.statusDataSource, "?");
}

TEST_F(TaskCommands, ABlankDataFileAsksForOneAndCancellingLoadsNothing) {
  Store({Programs("ASK", "")});
  session.run.simulationMode = kTrue;
  session.run.errorFileStatus = -1;
  f.console.Keys({kEnter});                            // the Task
  // The first Esc closes the file prompt without a name, which abandons the load and returns to
  // the list; the second leaves the list.
  f.console.KeysWhenShown("Data File", {kEsc, kEsc});  // no file; then leave the list
  EXPECT_FALSE(RunTaskCommand(session, kTaskCommandLoad));
  Finish();
  EXPECT_TRUE(Shown("Data File"));
  EXPECT_FALSE(Shown("Task setup complete"));
  EXPECT_EQ(session.run.currentTaskName, "");
}

TEST_F(TaskCommands, ATaskFailingTheValidationIsNotApplied) {
  TaskRecord task = LabelOnly("BAD");
  task.wordWidth = 99;
  Store({task});
  // Kept to show that the record is checked before anything is copied: the width of 99 must not
  // reach the parameters.
  int16_t width = session.parameters.wordWidth;
  LoadTask(session, "BAD");
  EXPECT_EQ(session.run.pendingMessage, "Bad data in Task record");
  EXPECT_EQ(session.run.helpItem, 575);
  EXPECT_EQ(session.parameters.wordWidth, width);
  EXPECT_EQ(session.run.currentTaskName, "");
}

TEST_F(TaskCommands, OperationsWithoutDeviceInformationAreRefused) {
  Store({Programs("NEEDS DEVICE", "None")});
  session.run.deviceListsPresent = kFalse;
  LoadTask(session, "NEEDS DEVICE");
  EXPECT_EQ(session.run.pendingMessage, "Device information not loaded- can't perform Tasks");
  EXPECT_EQ(session.run.helpItem, 566);
  EXPECT_EQ(session.run.currentTaskName, "");
}

TEST_F(TaskCommands, RemoveAsksAndCancelKeepsTheTask) {
  Store({LabelOnly("KEEP"), LabelOnly("DROP")});
  // DROP is first in the list: Enter chooses it, Enter takes the preselected Cancel.
  f.console.Keys({kEnter, kEnter, kEsc});
  EXPECT_FALSE(RunTaskCommand(session, kTaskCommandRemove));
  EXPECT_TRUE(Shown("Are you sure you want to remove \"DROP\"?"));
  // The names come back sorted, although KEEP was stored first.
  EXPECT_EQ(StoredNames(), (std::vector<std::string>{"DROP", "KEEP"}));
  // Left moves from the preselected Cancel to the button that confirms, so this time the Enter
  // removes DROP.
  f.console.Keys({kEnter, kLeft, kEnter, kEsc});
  EXPECT_FALSE(RunTaskCommand(session, kTaskCommandRemove));
  Finish();
  EXPECT_EQ(StoredNames(), (std::vector<std::string>{"KEEP"}));
}

TEST_F(TaskCommands, DuplicatingOntoANameInUseAsksAndNeverOverwrites) {
  Store({LabelOnly("SOURCE"), LabelOnly("TARGET")});
  ASSERT_TRUE(OpenTaskDatabase(session));
  TaskRecordBytes before{};
  // TARGET is entry 2 in the sorted list. The raw bytes are compared, so a change to any field,
  // the date included, would be noticed.
  ASSERT_TRUE(ReadTaskBytes(session, 2, before));
  CloseTaskDatabase(session);
  f.console.Type("source");
  f.console.Keys({kEnter});
  f.console.Type("target");
  f.console.Keys({kEnter, kTab, kEnter, kEsc});  // the name, then "< Cancel >"
  EXPECT_FALSE(RunTaskCommand(session, kTaskCommandDuplicate));
  Finish();
  EXPECT_TRUE(Shown("Duplicate Task \"SOURCE\""));
  EXPECT_TRUE(Shown("Task already exists.  Edit it?"));
  ASSERT_TRUE(OpenTaskDatabase(session));
  TaskRecordBytes after{};
  ASSERT_TRUE(ReadTaskBytes(session, 2, after));
  CloseTaskDatabase(session);
  EXPECT_EQ(after, before);
}

TEST_F(TaskCommands, ImportKeepsTheDateAndEveryFieldUnderTheNewName) {
  TaskRecord task = Programs("ORIGINAL", "MASTER DEVICE");
  task.dateStamp = "07-04-1994";
  task.setSize = 12;  // stored as held: no clean-up on the way
  task.description = "from line 2";
  Store({task});
  const std::string destination = session.run.filesDirectory + "other.tsk";
  // The double blank in the new name is deliberate: an imported Task keeps its name exactly as
  // given.
  ASSERT_TRUE(ImportOneTask(session, session.options.taskDatabaseFile, "ORIGINAL", destination,
                            "COPY  OF IT"));
  EXPECT_EQ(session.options.lastImportSource, session.run.filesDirectory + "cm.tsk");
  // The import works on a second database, yet the session must still name the first one
  // afterwards.
  EXPECT_EQ(session.options.taskDatabaseFile, session.run.filesDirectory + "cm.tsk");
  // OpenTaskDatabase opens the file named in the options, so the result can be read only after
  // pointing them at the destination.
  session.options.taskDatabaseFile = destination;
  ASSERT_TRUE(OpenTaskDatabase(session));
  ASSERT_EQ(session.tasks.taskCount, 1);
  ASSERT_TRUE(ReadTask(session, 1));
  CloseTaskDatabase(session);
  // Whole records are compared, with only the name replaced, so a field lost or tidied on the way
  // makes the test fail.
  TaskRecord expected = task;
  expected.taskName = "COPY  OF IT";
  EXPECT_EQ(session.tasks.currentTask, expected);

  session.options.taskDatabaseFile = session.run.filesDirectory + "cm.tsk";
  EXPECT_FALSE(
      ImportOneTask(session, session.options.taskDatabaseFile, "MISSING", destination, "X"));
  EXPECT_EQ(session.run.pendingMessage, "Source Task not found");
}

}  // namespace
