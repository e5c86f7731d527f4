/*
 * Checks the session log from the inside out: result counts summed into a line, that line placed
 * in a six-line entry, and the entry appended to a file. The file tests use a session whose drive
 * letters map to a scratch directory and to the process's open descriptors. They compare the file
 * byte for byte and read the session's pending message for errors. Several also check that no file
 * is left open, whether the write succeeded or not.
 */
#include "settings/session_log.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "support/test_session.h"

namespace {

// Builds counts from category and count pairs; categories not named stay zero.
ResultCounts CountsOf(std::initializer_list<std::pair<int, int32_t>> cells) {
  ResultCounts counts{};
  for (auto [category, count] : cells) counts[static_cast<size_t>(category)] = count;
  return counts;
}

// Six totals come from fifteen categories: 1 alone, 2 with 11 to 15, 3 with 4, 5 with 10, 6 with
// 7, and 8 with 9. In the "other failures" case 1+2+3+4+5+6 gives 21. Two counts of INT32_MAX give
// 4294967294, so the sum needs a type wider than int32_t.
TEST(LogCountsLine, SumsTheCategoriesOfEachGroup) {
  const struct {
    const char* what;
    ResultCounts counts;
    const char* line;
  } cases[] = {
      {"nothing", {}, "0,0,0,0,0,0"},
      {"passes, continuity, verify 1", CountsOf({{1, 12}, {2, 1}, {6, 2}}), "12,1,0,0,2,0"},
      {"other failures", CountsOf({{11, 1}, {2, 2}, {12, 3}, {13, 4}, {14, 5}, {15, 6}}),
       "0,21,0,0,0,0"},
      {"blank and illegal bit", CountsOf({{3, 7}, {4, 1}}), "0,0,8,0,0,0"},
      {"program and security fuse", CountsOf({{5, 2}, {10, 3}}), "0,0,0,5,0,0"},
      {"verify 1 and 2", CountsOf({{6, 1}, {7, 1}}), "0,0,0,0,2,0"},
      {"functional test", CountsOf({{8, 4}, {9, 5}}), "0,0,0,0,0,9"},
      {"index 0 ignored", CountsOf({{0, 99}}), "0,0,0,0,0,0"},
      {"large counts do not wrap", CountsOf({{6, INT32_MAX}, {7, INT32_MAX}}),
       "0,0,0,0,4294967294,0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(LogCountsLine(c.counts), c.line);
  }
}

// The date is day, month and two-digit year, and seconds are dropped without rounding: 14:07:59 is
// written as 14:07. An empty task or data source becomes "?", but an empty device name leaves its
// line empty.
TEST(LogEntryText, SixLinesEachEndedByCrLf) {
  LogEntry entry{"JOB 7",
                 {1996, 3, 5, 14, 7, 59, 0},
                 "fw.hex",
                 "ACME 27C256",
                 CountsOf({{1, 12}, {2, 1}, {6, 2}})};
  EXPECT_EQ(LogEntryText(entry),
            "-\r\nJOB 7\r\n05/03/96 14:07\r\nfw.hex\r\nACME 27C256\r\n12,1,0,0,2,0\r\n");
  LogEntry blank{"", {2001, 12, 31, 0, 0, 0, 0}, "", "", {}};
  EXPECT_EQ(LogEntryText(blank), "-\r\n?\r\n31/12/01 00:00\r\n?\r\n\r\n0,0,0,0,0,0\r\n");
}

// A session logging to t:\cm.log, drive T: a scratch directory.
class WriteLogEntryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A writable array, because mkdtemp replaces the X characters in place.
    char pattern[] = "/tmp/chipmate-log-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
    // Drive t is the scratch directory. Drive p lets a test name an open descriptor as if it were
    // a file.
    s.files.drives = ParseDriveMap("t=" + dir + ",p=/proc/self/fd");
    s.options.logEnabled = kTrue;
    s.options.logFileName = "t:\\cm.log";
    s.run.currentTaskName = "JOB 7";
    s.run.statusDataSource = "fw.hex";
    s.options.deviceName = "ACME 27C256";
    t.clock.wallStart = {1996, 3, 5, 14, 7, 0, 0};
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  // Binary mode keeps the CR LF pairs as they are in the file. A missing file reads as an empty
  // string.
  std::string Read(const std::string& name) {
    std::ifstream in(dir + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Replaces whatever the file held before.
  void Write(const std::string& name, const std::string& bytes) {
    std::ofstream(dir + "/" + name, std::ios::binary) << bytes;
  }

  TestSession t;
  Session& s = t.session;
  std::string dir;
  // These counts and the entry text below belong together: 12 passes, 1 under category 2 and 2
  // under category 6 give "12,1,0,0,2,0".
  ResultCounts counts = CountsOf({{1, 12}, {2, 1}, {6, 2}});
  const std::string entry =
      "-\r\nJOB 7\r\n05/03/96 14:07\r\nfw.hex\r\nACME 27C256\r\n12,1,0,0,2,0\r\n";
};

TEST_F(WriteLogEntryTest, TwoRunsAppendTwoEntriesAfterWhatWasThere) {
  Write("cm.log", "earlier entry\r\n");
  WriteLogEntry(s, counts);
  // Sixty seconds take the wall clock from 14:07 to 14:08, so the second entry differs in its time
  // as well as its pass count.
  t.clock.Advance(60);
  counts[1] = 13;
  WriteLogEntry(s, counts);
  EXPECT_EQ(Read("cm.log"), "earlier entry\r\n" + entry +
                                "-\r\nJOB 7\r\n05/03/96 14:08\r\nfw.hex\r\nACME 27C256\r\n"
                                "13,1,0,0,2,0\r\n");
  EXPECT_EQ(s.run.pendingMessage, "");
  EXPECT_TRUE(s.files.openFiles.empty());
}

TEST_F(WriteLogEntryTest, NothingIsWrittenWhenLoggingDoesNotApply) {
  const struct {
    const char* what;
    void (*change)(Session&);
  } cases[] = {
      {"logging disabled", [](Session& x) { x.options.logEnabled = kFalse; }},
      {"no file name", [](Session& x) { x.options.logFileName.clear(); }},
      {"no operation in the process",
       [](Session& x) {
         x.parameters.processBlankCheck = kFalse;
         x.parameters.processIllegalBitCheck = kFalse;
         x.parameters.processProgram = kFalse;
         x.parameters.processVerify = kFalse;
         // Labelling alone does not count as an operation worth logging.
         x.parameters.processLabel = kTrue;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new session for each case, so one case's change cannot be the reason the next writes
    // nothing.
    Session fresh{t.clock, t.console};
    fresh.files.drives = s.files.drives;
    fresh.options = s.options;
    c.change(fresh);
    WriteLogEntry(fresh, counts);
    EXPECT_FALSE(std::filesystem::exists(dir + "/cm.log"));
    EXPECT_EQ(fresh.run.pendingMessage, "");
  }
}

TEST_F(WriteLogEntryTest, AnyOneOperationIsEnough) {
  // The illegal bit check is left at its default, which is on.
  s.parameters.processBlankCheck = kFalse;
  s.parameters.processProgram = kFalse;
  s.parameters.processVerify = kFalse;
  WriteLogEntry(s, counts);  // illegal bit check alone
  EXPECT_EQ(Read("cm.log"), entry);
}

TEST_F(WriteLogEntryTest, AFileThatCannotBeOpenedIsReportedWithItsName) {
  s.options.logFileName = "t:\\nodir\\cm.log";
  WriteLogEntry(s, counts);
  // The message joins the I/O error and the file name, shown in upper case, with a carriage return
  // between them.
  EXPECT_EQ(s.run.pendingMessage, "Path Not Found...\r...while opening log file T:\\NODIR\\CM.LOG");
  EXPECT_EQ(s.run.ioErrorsQuiet, kFalse);
  EXPECT_TRUE(s.files.openFiles.empty());

  // Emptied so that the next check cannot match text left by the first failure.
  s.run.pendingMessage.clear();
  s.options.logFileName = "q:\\cm.log";  // no such drive
  WriteLogEntry(s, counts);
  EXPECT_NE(s.run.pendingMessage.find("...while opening log file Q:\\CM.LOG"), std::string::npos);
}

// The log reached through /proc/self/fd lies, for the space check, on a file system with no
// free bytes at all.
TEST_F(WriteLogEntryTest, TooLittleDiskSpaceWritesNothing) {
  Write("cm.log", "earlier entry\r\n");
  // The descriptor must stay open until WriteLogEntry returns, since the log name below refers to
  // it by number.
  int fd = open((dir + "/cm.log").c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  s.options.logFileName = "p:\\" + std::to_string(fd);
  WriteLogEntry(s, counts);
  close(fd);
  EXPECT_EQ(s.run.pendingMessage, "Not enough disk space to write log file entry");
  EXPECT_EQ(s.run.helpItem, 553);
  EXPECT_EQ(Read("cm.log"), "earlier entry\r\n");
  EXPECT_TRUE(s.files.openFiles.empty());
}

// A write that stops half way (here at a file size limit, as a full disk would) is cut off
// again; the earlier entries stay exactly as they were. Runs in a child so the limit does not
// reach the test program.
TEST_F(WriteLogEntryTest, AWriteThatFailsHalfWayLeavesNoPartOfTheEntry) {
  const std::string earlier = "-\r\nOLD\r\n01/01/96 00:00\r\n?\r\n\r\n1,0,0,0,0,0\r\n";
  Write("cm.log", earlier);
  // Output still buffered at the fork would otherwise exist in both processes and could be printed
  // twice.
  fflush(nullptr);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Going over the limit raises SIGXFSZ, which ends the process by default. With it ignored, the
    // write itself fails and the error can be handled.
    signal(SIGXFSZ, SIG_IGN);
    // The earlier entry is 42 bytes, so the file may grow to 52. That leaves room for "-" and "JOB
    // 7" with their line ends, and nothing after them.
    rlimit limit{static_cast<rlim_t>(earlier.size() + 10), RLIM_INFINITY};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(2);
    WriteLogEntry(s, counts);
    // _exit skips the fixture's TearDown, which would delete the directory the parent still has to
    // read. Status 1 means the wrong message, and 2 above means the limit could not be set.
    _exit(s.run.pendingMessage == "Disk Full" ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the write failure was not reported as Disk Full";
  // Read by the parent, which is not under the limit, after the child has ended.
  EXPECT_EQ(Read("cm.log"), earlier);
}

}  // namespace
