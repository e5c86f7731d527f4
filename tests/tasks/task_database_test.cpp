/*
 * Tests the task database through real files: what opens, how changes land on disk, and what
 * survives a competing station or a failed write. The file is a run of 1000-byte blocks: the
 * header in block 1, two-byte index entries from block 2 to block 6, and records from block 7 on.
 * Most tests change it through the fixture's Add, Remove and Replace, which open, change and close
 * in one go, then check the bytes with ReadDisk or ReadRaw. The station tests instead keep a
 * session open while a second one changes the file, so that its view goes stale.
 */
#include "tasks/task_database.h"

#include <sys/stat.h>

#include <random>
#include <thread>

#include "tasks/task_commands.h"
#include "tasks/task_database_header.h"
#include "tasks/task_db_fixture.h"

namespace {

// Gives the 1000 bytes of a whole record, so that BuildFile can append it as one block. BuildFile
// does not sort, so a test must pass index entries that match the order of its blocks.
std::string Block(const std::string& name) {
  return RecordText(NamedTask(name));
}

// ---- Opening: what a header and an index may hold --------------------------------------

TEST_F(TaskDbTest, AnAbsentOrZeroLengthFileIsAnEmptyDatabase) {
  // Opening succeeds with no file present, so a caller cannot take a true result to mean that the
  // file exists. The same holds for a file of length zero below.
  ASSERT_TRUE(OpenTaskDatabase(session));
  EXPECT_EQ(session.tasks.taskCount, 0);
  CloseTaskDatabase(session);
  EXPECT_FALSE(FileThere());  // opening never makes a file

  WriteRaw("");
  ASSERT_TRUE(OpenTaskDatabase(session));
  EXPECT_EQ(session.tasks.taskCount, 0);
  CloseTaskDatabase(session);
  EXPECT_FALSE(FileThere());  // an empty database is deleted on close
  EXPECT_EQ(session.run.pendingMessage, "");
}

TEST_F(TaskDbTest, HeaderForNoTasksInSixBlocksIsEmptyAndDeletedOnClose) {
  // Header and index alone make 6 blocks, 6000 bytes, which is the length that a count of 0 calls
  // for: (0 + 6) * 1000.
  WriteRaw(BuildFile("0 6.10 1 *", {}, {}));
  ASSERT_TRUE(OpenTaskDatabase(session));
  EXPECT_EQ(session.tasks.taskCount, 0);
  CloseTaskDatabase(session);
  EXPECT_FALSE(FileThere());
}

TEST_F(TaskDbTest, HeadersThatOpenAndTheirPosition) {
  struct Case {
    const char* header;
    int count;
    int position;
  };
  // Each header is put on the same two records, B in block 7 and A in block 8, with the index {8,
  // 7} giving the order A, B. A position that is missing or outside 1..count falls back to 1 and
  // does not reject the file: with count 2, both 0 and 3 open at 1.
  const Case cases[] = {
      {"2 6.10 2 *", 2, 2},     {"2 5.00 2 *", 2, 2},  // lowest version accepted
      {"2 7.00 1 *", 2, 1},                            // highest version accepted
      {"2 6.10", 2, 1},                                // no second blank
      {"2 6.10 0 *", 2, 1},                            // below 1
      {"2 6.10 3 *", 2, 1},                            // beyond the count
      {"2 6.10 2 **0 *", 2, 2},  // remnants of a longer header after the asterisk
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.header);
    WriteRaw(BuildFile(c.header, {8, 7}, {Block("B"), Block("A")}));
    ClearMessages();
    ASSERT_TRUE(OpenTaskDatabase(session));
    EXPECT_EQ(session.tasks.taskCount, c.count);
    EXPECT_EQ(session.tasks.currentTaskIndex, c.position);
    // Positions count from 1, so entry 1 is the block of A, the first name in order.
    EXPECT_EQ(session.tasks.taskIndex[1], 8);
    EXPECT_EQ(session.run.pendingMessage, "");
    // Closes at the file level, because CloseTaskDatabase would also store the position in the
    // header. The open flag belongs to the layer above and has to be reset by hand before the next
    // case opens the file.
    CloseFile(session, kTaskDatabaseFileNumber);
    session.tasks.databaseOpen = false;
  }
}

TEST_F(TaskDbTest, RejectedHeadersAndIndexes) {
  struct Case {
    const char* what;
    std::string file;
  };
  const std::vector<std::string> two = {Block("A"), Block("B")};
  // Each file breaks one rule. Two records need (2 + 6) * 1000 = 8000 bytes, so a count of 3 or a
  // length of 7999 does not fit. A count of -1 would match 5000 bytes, which shows that the length
  // test alone is not enough. With two records the index may hold just 7 and 8, each once.
  const Case cases[] = {
      {"no blank in 25 bytes", BuildFile("2.6.10.1.*", {7, 8}, two)},
      {"version 4.90", BuildFile("2 4.90 1 *", {7, 8}, two)},
      {"version 7.10", BuildFile("2 7.10 1 *", {7, 8}, two)},
      {"count one more than the blocks", BuildFile("3 6.10 1 *", {7, 8, 9}, two)},
      {"a block short", BuildFile("2 6.10 1 *", {7, 8}, two).substr(0, 7999)},
      {"negative count with a length to match", BuildFile("-1 6.10 1 *", {}, {}).substr(0, 5000)},
      {"index entry below 7", BuildFile("2 6.10 1 *", {6, 8}, two)},
      {"index entry beyond the last block", BuildFile("2 6.10 1 *", {7, 9}, two)},
      {"index entry twice", BuildFile("2 6.10 1 *", {7, 7}, two)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteRaw(c.file);
    ClearMessages();
    EXPECT_FALSE(OpenTaskDatabase(session));
    EXPECT_EQ(session.run.pendingMessage, "Invalid Task database");
    EXPECT_EQ(session.run.helpItem, 576);
    EXPECT_FALSE(IsFileOpen(session, kTaskDatabaseFileNumber));
    EXPECT_EQ(ReadRaw(), c.file);  // never repaired or deleted
  }
}

// The index area has 5000 bytes at two bytes an entry, so 2500 is the largest count. The length
// passed for 2501 agrees with its count, which leaves the index limit as the reason for the
// rejection. The parser takes bytes and a length, so no file is needed here.
TEST(TaskDatabaseHeader, CountBeyondTheIndexAreaIsRejectedWhateverTheLength) {
  TaskDatabaseLayout layout;
  std::string header = "2501 6.10 1 *";
  std::vector<uint8_t> bytes(header.begin(), header.end());
  EXPECT_FALSE(ParseTaskHeader(bytes, (2501 + 6) * 1000, layout));
  header = "2500 6.10 2500 *";
  bytes.assign(header.begin(), header.end());
  EXPECT_TRUE(ParseTaskHeader(bytes, (2500 + 6) * 1000, layout));
  EXPECT_EQ(layout.position, 2500);
}

// Number parsing is lenient and must stay so: blanks are skipped, reading stops at the first
// character that cannot belong to the number, and text without digits gives 0. Thus " 3 *0 *" is
// 3, because the asterisk ends it before the leftover 0.
TEST(TaskDatabaseHeader, HeaderTextAndNumbersAsTheyHaveAlwaysBeenRead) {
  EXPECT_EQ(TaskHeaderText(12, 3), "12 6.10 3 *");
  EXPECT_DOUBLE_EQ(HeaderNumber(" 6.10"), 6.1);
  EXPECT_DOUBLE_EQ(HeaderNumber(" 3 *0 *"), 3);
  EXPECT_DOUBLE_EQ(HeaderNumber("1 2"), 12);  // blanks among digits are skipped
  EXPECT_DOUBLE_EQ(HeaderNumber("x"), 0);
  EXPECT_DOUBLE_EQ(HeaderNumber("-4"), -4);
}

// ---- Finding and reading ----------------------------------------------------------------

TEST_F(TaskDbTest, FindLooksUpTrimmedNamesInByteOrder) {
  // Added out of order on purpose, so that the positions below come from sorting and not from the
  // order of adding. Lower-case a sorts after Z because its byte value is higher.
  for (const char* name : {"M", "B", "Z", "a", "D"})
    ASSERT_EQ(Add(NamedTask(name)), TaskWrite::kWritten);
  ASSERT_TRUE(OpenTaskDatabase(session));
  int position = 0;
  for (auto [name, expected] :
       std::vector<std::pair<std::string, int>>{{"B", 1}, {"D", 2}, {"M", 3}, {"Z", 4}, {"a", 5}}) {
    EXPECT_TRUE(FindTask(session, name, position)) << name;
    EXPECT_EQ(position, expected) << name;
  }
  EXPECT_FALSE(FindTask(session, "C", position));
  // Lookup respects case: B is in the file, b is not.
  EXPECT_FALSE(FindTask(session, "b", position));
  ASSERT_TRUE(ReadTask(session, 3));
  EXPECT_EQ(session.tasks.currentTask, NamedTask("M"));
  CloseTaskDatabase(session);
}

TEST_F(TaskDbTest, ClosingKeepsThePositionInTheHeader) {
  for (const char* name : {"A", "B", "C"}) ASSERT_EQ(Add(NamedTask(name)), TaskWrite::kWritten);
  ASSERT_TRUE(OpenTaskDatabase(session));
  session.tasks.currentTaskIndex = 2;
  CloseTaskDatabase(session);
  // The explicit length of 11 keeps the zero byte in the expected string. It proves that the text
  // ends after the asterisk and that zeros follow it.
  EXPECT_EQ(ReadRaw().substr(0, 11), std::string("3 6.10 2 *\0", 11));
  ASSERT_TRUE(OpenTaskDatabase(session));
  EXPECT_EQ(session.tasks.currentTaskIndex, 2);
  CloseTaskDatabase(session);
}

// ---- Adding and removing ----------------------------------------------------------------

TEST_F(TaskDbTest, AddsLastFirstAndBetween) {
  ASSERT_EQ(Add(NamedTask("M")), TaskWrite::kWritten);
  ASSERT_EQ(Add(NamedTask("T")), TaskWrite::kWritten);  // after all: appended, nothing shifted
  DiskTasks disk = ReadDisk();
  EXPECT_EQ(disk.index, (std::vector<int>{7, 8}));
  EXPECT_EQ(session.tasks.currentTaskIndex, 2);

  ASSERT_EQ(Add(NamedTask("A")), TaskWrite::kWritten);  // first: every entry shifts
  disk = ReadDisk();
  // The new record goes to the end of the file, in block 9, while its index entry goes to the
  // front. Records stay where they are and just the index keeps the order, so {7, 8} becomes {9,
  // 7, 8}.
  EXPECT_EQ(disk.index, (std::vector<int>{9, 7, 8}));
  EXPECT_EQ(session.tasks.currentTaskIndex, 1);

  ASSERT_EQ(Add(NamedTask("P")), TaskWrite::kWritten);  // between
  disk = ReadDisk();
  EXPECT_EQ(disk.names, (std::vector<std::string>{"A", "M", "P", "T"}));
  EXPECT_EQ(disk.index, (std::vector<int>{9, 7, 10, 8}));
  EXPECT_EQ(session.tasks.currentTaskIndex, 3);
  EXPECT_EQ(disk.records["P"], RecordText(NamedTask("P")));
  ExpectWellFormed(disk);
  EXPECT_EQ(ReadRaw().substr(0, 11), std::string("4 6.10 3 *\0", 11));
}

TEST_F(TaskDbTest, AddingANameThatIsThereWritesNothing) {
  ASSERT_EQ(Add(NamedTask("A")), TaskWrite::kWritten);
  // Taken after the first Add has closed the database, so the comparison below covers the header
  // position as well as the records.
  std::string before = ReadRaw();
  EXPECT_EQ(Add(NamedTask("A", "other")), TaskWrite::kNotWritten);
  EXPECT_EQ(session.run.pendingMessage, "Task already exists");
  EXPECT_EQ(ReadRaw(), before);
}

TEST_F(TaskDbTest, RemovingBlockSevenMovesTheOthersDownAndTheLastMovesNone) {
  for (const char* name : {"C", "A", "D", "B"})
    ASSERT_EQ(Add(NamedTask(name)), TaskWrite::kWritten);
  // The blocks are C 7, A 8, D 9, B 10, so the index in name order is {8, 10, 7, 9}. Removing C
  // closes the gap: blocks above 7 move down by one, and their entries drop by one with them,
  // leaving A 7, B 9, D 8.
  DiskTasks before = ReadDisk();  // C in block 7, B in block 10
  ASSERT_EQ(Remove("C"), TaskWrite::kWritten);
  DiskTasks after = ReadDisk();
  EXPECT_EQ(after.length, before.length - 1000);
  EXPECT_EQ(after.names, (std::vector<std::string>{"A", "B", "D"}));
  EXPECT_EQ(after.index, (std::vector<int>{7, 9, 8}));
  for (const char* name : {"A", "B", "D"}) EXPECT_EQ(after.records[name], before.records[name]);
  EXPECT_EQ(session.tasks.currentTaskIndex, 2);  // the one before the removed Task

  ASSERT_EQ(Remove("B"), TaskWrite::kWritten);  // in the last block
  DiskTasks last = ReadDisk();
  EXPECT_EQ(last.index, (std::vector<int>{7, 8}));
  EXPECT_EQ(last.length, after.length - 1000);
  std::string raw = ReadRaw();
  // B was in block 9, the last one, so cutting the file short is enough. A and D must still lie in
  // blocks 7 and 8 with nothing after them.
  EXPECT_EQ(raw.substr(6000), before.records["A"] + before.records["D"]);

  ASSERT_EQ(Remove("A"), TaskWrite::kWritten);
  ASSERT_EQ(Remove("D"), TaskWrite::kWritten);
  EXPECT_FALSE(FileThere());  // the last Task gone: the file goes
}

TEST_F(TaskDbTest, ReplacingATaskTouchesOnlyItsBlock) {
  for (const char* name : {"B", "A", "C"}) ASSERT_EQ(Add(NamedTask(name)), TaskWrite::kWritten);
  DiskTasks before = ReadDisk();
  TaskRecord edited = NamedTask("A", "edited");
  ASSERT_EQ(Replace(edited), TaskWrite::kWritten);
  DiskTasks after = ReadDisk();
  // An unchanged index shows that a replacement stays in its own block and is not done as a remove
  // followed by an add, which would move the record to the end.
  EXPECT_EQ(after.index, before.index);
  EXPECT_EQ(after.records["A"], RecordText(edited));
  EXPECT_EQ(after.records["B"], before.records["B"]);
  EXPECT_EQ(after.records["C"], before.records["C"]);
}

TEST_F(TaskDbTest, RandomAddsAndRemovesKeepTheFileAsAModelSaysIt) {
  // The fixed seed makes a failing step repeatable.
  std::mt19937 random(1234);
  std::map<std::string, std::string> model;
  for (int step = 0; step < 300; ++step) {
    // About two steps in three add, so the file grows over the run, and an empty model forces an
    // add because there is nothing to remove.
    bool add = model.empty() || random() % 3 != 0;
    if (add) {
      std::string name = "T" + std::to_string(random() % 500);
      TaskRecord task = NamedTask(name, "step " + std::to_string(step));
      TaskWrite result = Add(task);
      // With 500 possible names some adds hit a name already present. Those must be refused and
      // leave the model as it is.
      EXPECT_EQ(result == TaskWrite::kWritten, !model.contains(name)) << name;
      if (result == TaskWrite::kWritten) model[name] = RecordText(task);
    } else {
      auto it = std::next(model.begin(), static_cast<long>(random() % model.size()));
      ASSERT_EQ(Remove(it->first), TaskWrite::kWritten) << it->first;
      model.erase(it);
    }
    ClearMessages();
    DiskTasks disk = ReadDisk();
    ASSERT_EQ(disk.records, model) << "step " << step;
    ExpectWellFormed(disk);
  }
}

// ---- Two stations on one database -------------------------------------------------------

TEST_F(TaskDbTest, EditFindsItsTaskByNameAfterAnotherStationsRemoveAndAdd) {
  for (const char* name : {"A", "B", "C"}) ASSERT_EQ(Add(NamedTask(name)), TaskWrite::kWritten);
  // From here this session holds an old view in which C is in block 9. The other station's removal
  // of A moves C to block 8, and its new AA then takes block 9. The count is 3 again, so a count
  // check alone would notice nothing, and a write to the remembered block would overwrite AA.
  ASSERT_TRUE(OpenTaskDatabase(session));  // this station starts editing C
  TestSession other;
  // Sharing the drive map and the file name makes both sessions reach the same file on disk.
  other.session.files.drives = session.files.drives;
  other.session.options.taskDatabaseFile = session.options.taskDatabaseFile;
  ASSERT_TRUE(OpenTaskDatabase(other.session));
  ASSERT_EQ(DeleteTask(other.session, "A"), TaskWrite::kWritten);
  ASSERT_TRUE(OpenTaskDatabase(other.session));
  ASSERT_EQ(InsertTask(other.session, EncodeTaskRecord(NamedTask("AA"))), TaskWrite::kWritten);

  TaskRecord edited = NamedTask("C", "edited");
  ASSERT_EQ(WriteTask(session, "C", EncodeTaskRecord(edited)), TaskWrite::kWritten);
  DiskTasks disk = ReadDisk();
  EXPECT_EQ(disk.names, (std::vector<std::string>{"AA", "B", "C"}));
  EXPECT_EQ(disk.records["C"], RecordText(edited));
  EXPECT_EQ(disk.records["AA"], RecordText(NamedTask("AA")));
}

TEST_F(TaskDbTest, AVanishedTaskOrAChangedCountWritesNothing) {
  for (const char* name : {"A", "B"}) ASSERT_EQ(Add(NamedTask(name)), TaskWrite::kWritten);
  ASSERT_TRUE(OpenTaskDatabase(session));
  TestSession other;
  other.session.files.drives = session.files.drives;
  other.session.options.taskDatabaseFile = session.options.taskDatabaseFile;
  ASSERT_TRUE(OpenTaskDatabase(other.session));
  ASSERT_EQ(DeleteTask(other.session, "B"), TaskWrite::kWritten);
  std::string before = ReadRaw();

  // This session opened the file with 2 Tasks and it now holds 1. The edit is refused, and so is
  // the insert below, although the name C does not clash with anything.
  EXPECT_EQ(WriteTask(session, "B", EncodeTaskRecord(NamedTask("B", "edited"))),
            TaskWrite::kNotWritten);
  EXPECT_EQ(session.run.helpItem, 688);
  EXPECT_EQ(session.run.pendingMessage,
            "Number of Tasks in file has changed during edit.\r\rYou must re-edit the Task.");
  ClearMessages();
  EXPECT_EQ(InsertTask(session, EncodeTaskRecord(NamedTask("C"))), TaskWrite::kNotWritten);
  EXPECT_EQ(session.run.helpItem, 688);
  EXPECT_EQ(ReadRaw(), before);
}

TEST_F(TaskDbTest, TwoStationsAddingAtOnceLoseNothing) {
  // Each thread works in its own session and just reads the shared one for the drive map and the
  // file name. The database is opened afresh for every attempt, since a session that keeps its old
  // count would be refused again. Forty names for each prefix give the 80 Tasks expected at the
  // end.
  auto station = [this](const std::string& prefix) {
    TestSession own;
    own.session.files.drives = session.files.drives;
    own.session.options.taskDatabaseFile = session.options.taskDatabaseFile;
    for (int i = 0; i < 40; ++i) {
      std::string name = prefix + std::to_string(i);
      // A count changed by the other station sends the operator back to try again.
      for (;;) {
        if (!OpenTaskDatabase(own.session)) continue;
        TaskWrite result = InsertTask(own.session, EncodeTaskRecord(NamedTask(name)));
        CloseTaskDatabase(own.session);
        if (result == TaskWrite::kWritten) break;
      }
    }
  };
  std::thread first(station, "X");
  std::thread second(station, "Y");
  first.join();
  second.join();
  DiskTasks disk = ReadDisk();
  EXPECT_EQ(disk.count, 80);
  ExpectWellFormed(disk);
}

// ---- Stopped half way -------------------------------------------------------------------

// Runs the change with every write from the n-th on failing, for n = 1, 2, ... until a run
// meets no failure; each stopped run must leave exactly the old file and say so.
template <typename Change>
void StopAtEveryWritePoint(TaskDbTest& test, Session& session, const std::string& oldFile,
                           Change change, const std::function<std::string()>& readRaw,
                           const std::function<void(const std::string&)>& writeRaw) {
  for (int n = 1;; ++n) {
    SCOPED_TRACE("stopped at write " + std::to_string(n));
    // A run may have changed the file, so each one starts from the same bytes. The write counter
    // and the messages are reset too, or the last run could pass for this one.
    writeRaw(oldFile);
    session.files.writesSeen = 0;
    session.files.failWritesFrom = n;
    session.run.pendingMessage.clear();
    session.run.ioErrorText.clear();
    TaskWrite result = change();
    // Fewer than n writes means the change finished before the failing point. That run must
    // succeed and really alter the file, and it ends the loop, because larger values of n would
    // not be reached either.
    bool faultHit = session.files.writesSeen >= n;
    session.files.failWritesFrom = 0;
    if (!faultHit) {
      EXPECT_EQ(result, TaskWrite::kWritten);
      EXPECT_NE(readRaw(), oldFile);
      return;
    }
    EXPECT_EQ(result, TaskWrite::kNotWritten);
    if (result == TaskWrite::kWritten) continue;  // the fault hit only the header position
    EXPECT_EQ(readRaw(), oldFile);
    // Reported: waiting for the main loop, or in a box over the "please wait" window.
    EXPECT_NE(session.run.pendingMessage + session.run.ioErrorText, "");
    (void)test;
  }
}

TEST_F(TaskDbTest, AChangeStoppedAtAnyWriteLeavesTheOldFile) {
  for (int i = 0; i < 200; ++i)
    ASSERT_EQ(Add(NamedTask("T" + std::to_string(i))), TaskWrite::kWritten);
  const std::string old = ReadRaw();
  auto readRaw = [this] { return ReadRaw(); };
  auto writeRaw = [this](const std::string& bytes) { WriteRaw(bytes); };
  // Wraps a change in open and close. The inner lambda copies the change, because it outlives the
  // call that made it.
  auto openThen = [this](auto change) {
    return [this, change] {
      if (!OpenTaskDatabase(session)) return TaskWrite::kNotWritten;
      TaskWrite result = change();
      {
        // The position kept by closing is the only write in place, and may fail silently.
        int saved = session.files.failWritesFrom;
        session.files.failWritesFrom = 0;
        // Closing stores the session's position, so a refused change must also leave that position
        // as it was. Otherwise the header would differ and the comparison with the old file would
        // fail.
        CloseTaskDatabase(session);
        session.files.failWritesFrom = saved;
      }
      return result;
    };
  };
  // T150A sorts between T150 and T151, so the insert has to shift part of the index.
  StopAtEveryWritePoint(*this, session, old, openThen([this] {
    return InsertTask(session, EncodeTaskRecord(NamedTask("T150A")));
  }),
                        readRaw, writeRaw);
  StopAtEveryWritePoint(*this, session, old, openThen([this] {
    return WriteTask(session, "T42", EncodeTaskRecord(NamedTask("T42", "edited")));
  }),
                        readRaw, writeRaw);
  // T0 was added first and lies in block 7, so removing it moves the other 199 records: the
  // longest rewrite this file can need.
  StopAtEveryWritePoint(*this, session, old, openThen([this] { return DeleteTask(session, "T0"); }),
                        readRaw, writeRaw);
  // Import: the copy from another database is added the same way.
  {
    TestSession source;
    source.session.files.drives = session.files.drives;
    source.session.options.taskDatabaseFile = "t:\\source.tsk";
    ASSERT_TRUE(OpenTaskDatabase(source.session));
    ASSERT_EQ(InsertTask(source.session, EncodeTaskRecord(NamedTask("FROM ELSEWHERE"))),
              TaskWrite::kWritten);
    CloseTaskDatabase(source.session);
  }
  StopAtEveryWritePoint(
      *this, session, old,
      [this] {
        bool imported =
            ImportOneTask(session, "t:\\source.tsk", "FROM ELSEWHERE", "t:\\cm.tsk", "IMPORTED");
        // Points the session back at the database under test, whatever the import left in the
        // option, so the next run starts from the same setting. The import takes both file names
        // itself and therefore does not go through openThen.
        session.options.taskDatabaseFile = "t:\\cm.tsk";
        return imported ? TaskWrite::kWritten : TaskWrite::kNotWritten;
      },
      readRaw, writeRaw);
}

TEST_F(TaskDbTest, ADatabaseThatCannotBeWrittenStillLoadsButRefusesChanges) {
  if (geteuid() == 0) GTEST_SKIP() << "file permissions do not bind the superuser";
  for (const char* name : {"A", "B"}) ASSERT_EQ(Add(NamedTask(name)), TaskWrite::kWritten);
  std::string before = ReadRaw();
  chmod(FilePath().c_str(), 0444);
  ASSERT_TRUE(OpenTaskDatabase(session));
  session.tasks.currentTaskIndex = 2;
  ASSERT_TRUE(ReadTask(session, 2));
  CloseTaskDatabase(session);
  EXPECT_EQ(ReadRaw(), before);  // position not kept
  ClearMessages();
  // Add expects the open to succeed, so the refusal has to come from the insert. Reading a
  // write-protected database keeps working.
  EXPECT_EQ(Add(NamedTask("C")), TaskWrite::kNotWritten);
  EXPECT_NE(session.run.pendingMessage, "");
  EXPECT_EQ(ReadRaw(), before);
}

}  // namespace
