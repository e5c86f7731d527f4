/*
 * Exercises the file layer on a real scratch directory that is mapped as drive T:. The tests
 * prepare files with ordinary C++ streams, call the Host functions with DOS names, and check
 * returned codes and the directory contents. Replacements follow a fixed path: begin opens a
 * separate copy, writes go to that copy, and then commit puts it in place or discard drops it. The
 * number of directory entries shows whether a temporary file was left behind.
 */
#include "platform/host_files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "platform/file_error_codes.h"

namespace {

// A scratch directory mapped as drive T:.
class HostFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/chipmate-host-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
    // The scratch directory is the root of T:, so "t:\a.txt" means a.txt directly inside it.
    drives = ParseDriveMap("t=" + dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  // Creates missing parent directories first, so a test can name a nested file in one call. The
  // stream closes at the end of the statement, and the bytes are visible to the next call.
  void Write(const std::string& relative, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(dir + "/" + relative).parent_path());
    std::ofstream(dir + "/" + relative, std::ios::binary) << bytes;
  }
  // Reads through the plain stream library and not the code under test. A file that cannot be
  // opened gives an empty string.
  std::string Read(const std::string& relative) {
    std::ifstream in(dir + "/" + relative, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  std::string dir;
  DriveMap drives;
};

TEST_F(HostFilesTest, NamesNotFoundAsWrittenAreMatchedWithoutCase) {
  Write("Data/FIRMWARE.HEX", "x");
  std::string path;
  // The path as written does not exist, so each part is looked up without regard to case: data
  // finds Data and firmware.hex finds FIRMWARE.HEX.
  ASSERT_EQ(ResolveDosName(drives, "t:\\data\\firmware.hex", path), 0);
  EXPECT_EQ(path, dir + "/Data/FIRMWARE.HEX");
  // A new file in an existing directory keeps its own name; the directory is matched.
  ASSERT_EQ(ResolveDosName(drives, "t:\\data\\new.hex", path), 0);
  EXPECT_EQ(path, dir + "/Data/new.hex");
  // Resolving a name under a missing directory is no error; the path is passed on as written, and
  // opening it is what fails.
  ASSERT_EQ(ResolveDosName(drives, "t:\\nodir\\new.hex", path), 0);
  EXPECT_EQ(path, dir + "/nodir/new.hex");

  HostFile file;
  ASSERT_EQ(HostOpen(drives, "t:\\data\\firmware.hex", HostOpenMode::kReadExisting, file), 0);
  EXPECT_TRUE(file.IsOpen());
}

TEST_F(HostFilesTest, OpenFailuresCarryTheirCodes) {
  Write("a.txt", "abc");
  std::filesystem::create_directory(dir + "/sub");
  HostFile file;
  // The codes tell the causes apart: 53 for a missing file, 76 for a missing directory or a file
  // used as one, 75 for a directory opened as a file, and 71 for an unmapped drive.
  EXPECT_EQ(HostOpen(drives, "t:\\missing.txt", HostOpenMode::kReadExisting, file), 53);
  EXPECT_EQ(HostOpen(drives, "t:\\nodir\\x.txt", HostOpenMode::kReadExisting, file), 76);
  EXPECT_EQ(HostOpen(drives, "t:\\nodir\\x.txt", HostOpenMode::kWriteEmptied, file), 76);
  EXPECT_EQ(HostOpen(drives, "t:\\a.txt\\x.txt", HostOpenMode::kReadExisting, file), 76);
  EXPECT_EQ(HostOpen(drives, "t:\\sub", HostOpenMode::kReadExisting, file), 75);
  EXPECT_EQ(HostOpen(drives, "q:\\a.txt", HostOpenMode::kReadExisting, file), 71);
  // One object went through all the failed opens, and none of them may leave it open.
  EXPECT_FALSE(file.IsOpen());
}

TEST_F(HostFilesTest, ReadsAndWritesAtPositions) {
  HostFile file;
  // The file does not exist yet, so this mode has to create it.
  ASSERT_EQ(HostOpen(drives, "t:\\b.bin", HostOpenMode::kReadWrite, file), 0);
  const uint8_t bytes[] = {'h', 'e', 'l', 'l', 'o'};
  ASSERT_EQ(HostWriteAt(file, 0, bytes), 0);
  // Puts the single byte 'h' over the 'e' at offset 1, turning "hello" into "hhllo"; the bytes
  // after it and the length stay.
  ASSERT_EQ(HostWriteAt(file, 1, std::span<const uint8_t>(bytes).first(1)), 0);
  // The buffer is larger than the file. Reading past the end is no error: the call returns 0 and
  // reports 5 bytes.
  uint8_t back[10] = {};
  size_t got = 0;
  ASSERT_EQ(HostReadAt(file, 0, back, got), 0);
  EXPECT_EQ(got, 5u);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(back), got), "hhllo");
  int64_t size = 0;
  ASSERT_EQ(HostFileSize(file, size), 0);
  EXPECT_EQ(size, 5);
}

TEST_F(HostFilesTest, ExistsListsAndDeletes) {
  Write("JOBS.TSK", "1");
  Write("old.tsk", "2");
  Write("notes", "3");
  // A host dot file, which neither raises the listing counts below nor appears in them.
  Write(".hidden.tsk", "4");
  std::filesystem::create_directory(dir + "/Work");
  std::filesystem::create_directory(dir + "/x.tsk");

  bool exists = false;
  EXPECT_EQ(HostFileExists(drives, "t:\\jobs.tsk", exists), 0);
  EXPECT_TRUE(exists);
  EXPECT_EQ(HostFileExists(drives, "t:\\work", exists), 0);
  EXPECT_FALSE(exists);  // a directory is no file
  // A pattern is accepted too and is true as soon as a file matches it.
  EXPECT_EQ(HostFileExists(drives, "t:\\*.tsk", exists), 0);
  EXPECT_TRUE(exists);
  EXPECT_EQ(HostFileExists(drives, "t:\\*.log", exists), 0);
  EXPECT_FALSE(exists);
  EXPECT_EQ(HostFileExists(drives, "t:\\gone.tsk", exists), 0);
  EXPECT_FALSE(exists);
  // A missing file is an ordinary answer with code 0, but a missing directory or drive is an
  // error.
  EXPECT_EQ(HostFileExists(drives, "t:\\nodir\\a.tsk", exists), 76);
  EXPECT_EQ(HostFileExists(drives, "q:\\a.tsk", exists), 71);

  std::vector<HostDirEntry> entries;
  ASSERT_EQ(HostListDirectory(drives, "t:\\*.*", entries), 0);
  // The five are JOBS.TSK, Work, notes, old.tsk and x.tsk. Capitals sort before small letters,
  // which is why Work comes second.
  ASSERT_EQ(entries.size(), 5u);
  EXPECT_EQ(entries[0].name, "JOBS.TSK");
  EXPECT_EQ(entries[0].attributes & kAttributeDirectory, 0);
  EXPECT_EQ(entries[0].size, 1);
  EXPECT_EQ(entries[1].name, "Work");
  EXPECT_TRUE(entries[1].isDirectory);
  EXPECT_EQ(entries[1].attributes, kAttributeDirectory);
  ASSERT_EQ(HostListDirectory(drives, "t:\\", entries), 0);
  EXPECT_EQ(entries.size(), 5u);  // an empty pattern lists everything
  // Listing counts directories that match, so x.tsk appears here although HostFileExists does not
  // accept a directory as a file.
  ASSERT_EQ(HostListDirectory(drives, "t:\\*.tsk", entries), 0);
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[2].name, "x.tsk");
  EXPECT_EQ(HostListDirectory(drives, "t:\\nodir\\*.*", entries), 76);

  // Deleting finds the name without regard to case. The second try gets 53 because the file is
  // gone, and a directory is refused with 75.
  EXPECT_EQ(HostDelete(drives, "t:\\jobs.tsk"), 0);
  EXPECT_FALSE(std::filesystem::exists(dir + "/JOBS.TSK"));
  EXPECT_EQ(HostDelete(drives, "t:\\jobs.tsk"), 53);
  EXPECT_EQ(HostDelete(drives, "t:\\work"), 75);
}

TEST_F(HostFilesTest, DrivesFreeSpaceAndCurrentDirectory) {
  // M: is mapped, but to a directory that does not exist. It gets the same status as an unmapped
  // letter, while a character that is no letter gets a different one.
  DriveMap withMissing = ParseDriveMap("t=" + dir + ",m=" + dir + "/absent");
  EXPECT_EQ(HostDriveStatus(withMissing, 't'), 0);
  EXPECT_EQ(HostDriveStatus(withMissing, 'M'), 21);
  EXPECT_EQ(HostDriveStatus(withMissing, 'q'), 21);
  EXPECT_EQ(HostDriveStatus(withMissing, '1'), 15);

  int64_t bytes = -1;
  // None of these directories exist, yet the free space is still found, so a caller can ask before
  // creating them.
  EXPECT_EQ(HostFreeSpace(drives, "t:\\not\\yet\\there.dat", bytes), 0);
  EXPECT_GT(bytes, 0);
  EXPECT_EQ(HostFreeSpace(drives, "q:\\x", bytes), 71);

  std::string current;
  // T: is not the current drive here, so its current directory is its root.
  ASSERT_EQ(HostCurrentDirectory(drives, "t:", current), 0);
  EXPECT_EQ(current, "T:\\");
  EXPECT_EQ(HostCurrentDirectory(drives, "q", current), 71);
  ASSERT_EQ(HostCurrentDirectory(drives, "", current), 0);
  // The rest of the path depends on where the tests are started, so just the drive and root are
  // compared.
  EXPECT_EQ(current.substr(0, 3), std::string(1, HostCurrentDrive(drives)) + ":\\");
}

TEST_F(HostFilesTest, ReplacementLeavesTheOldFileUntilCommitted) {
  Write("cm.set", "old contents");
  // These permissions are set explicitly so the check after the commit can show that the new file
  // took them over from the old one.
  chmod((dir + "/cm.set").c_str(), 0640);
  HostFile file;
  HostReplacement replacement;
  ASSERT_EQ(HostBeginReplacement(drives, "t:\\CM.SET", file, replacement), 0);
  const std::string fresh = "new";
  ASSERT_EQ(HostWriteAt(file, 0, {reinterpret_cast<const uint8_t*>(fresh.data()), fresh.size()}),
            0);
  // The new bytes are already written, but the name still leads to the old contents until the
  // commit.
  EXPECT_EQ(Read("cm.set"), "old contents");
  ASSERT_EQ(HostCommitReplacement(file, replacement), 0);
  EXPECT_EQ(Read("cm.set"), "new");
  struct stat st {};
  ASSERT_EQ(stat((dir + "/cm.set").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);

  // The same two objects are used again, so a commit has to leave them ready for another
  // replacement.
  ASSERT_EQ(HostBeginReplacement(drives, "t:\\cm.set", file, replacement), 0);
  HostDiscardReplacement(file, replacement);
  EXPECT_EQ(Read("cm.set"), "new");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);
}

TEST_F(HostFilesTest, ReplacingThroughALinkReplacesItsTarget) {
  Write("real.set", "old");
  std::filesystem::create_symlink(dir + "/real.set", dir + "/cm.set");
  HostFile file;
  HostReplacement replacement;
  ASSERT_EQ(HostBeginReplacement(drives, "t:\\cm.set", file, replacement), 0);
  // Nothing was written before this commit, so the target ends up empty, while the link itself
  // must survive.
  ASSERT_EQ(HostCommitReplacement(file, replacement), 0);
  EXPECT_TRUE(std::filesystem::is_symlink(dir + "/cm.set"));
  EXPECT_EQ(Read("real.set"), "");
}

TEST(HostRunCommand, WaitsForTheChildAndReportsAMissingProgram) {
  char pattern[] = "/tmp/chipmate-run-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string marker = std::string(pattern) + "/ran";
  // The redirection shows that the text is run by a shell and not as a bare program name.
  EXPECT_EQ(HostRunCommand("echo done > " + marker), 0);
  EXPECT_TRUE(std::filesystem::exists(marker));  // waited: the file is there
  EXPECT_EQ(HostRunCommand("exit 3"), 0);        // the program ran; its result is its own
  // A shell reports a command it cannot find through its exit status, so this has to be told apart
  // from a program's own result such as the 3 above.
  EXPECT_EQ(HostRunCommand("/no/such/program-xyz 2>/dev/null"), file_error::kFileNotFound);
  std::filesystem::remove_all(pattern);
}

}  // namespace

namespace {
TEST_F(HostFilesTest, AReplacementDroppedUncommittedLeavesNoTemporaryFile) {
  Write("cm.set", "old");
  {
    // Neither commit nor discard is called: leaving the block destroys both objects, and that
    // alone must release the copy.
    HostFile file;
    HostReplacement replacement;
    ASSERT_EQ(HostBeginReplacement(drives, "t:\\cm.set", file, replacement), 0);
    // The new copy has no name while it is written, so a crash cannot leave it behind.
    EXPECT_TRUE(replacement.unnamed);
    // Even while the replacement is open the directory holds one entry, because an unnamed file
    // has no directory entry.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);
  }
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);
  EXPECT_EQ(Read("cm.set"), "old");
}

TEST_F(HostFilesTest, ACommittedReplacementIsTheOnlyFileLeft) {
  Write("cm.set", "old");
  HostFile file;
  HostReplacement replacement;
  ASSERT_EQ(HostBeginReplacement(drives, "t:\\cm.set", file, replacement), 0);
  // Writes through the raw descriptor, which starts at offset 0, so the commit must also take data
  // that did not pass through HostWriteAt.
  ASSERT_EQ(write(file.Descriptor(), "new", 3), 3);
  ASSERT_EQ(HostCommitReplacement(file, replacement), 0);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);
  EXPECT_EQ(Read("cm.set"), "new");
}

// Copies a crash left under the hidden name go at the next replacement of the same file; one
// still locked is another program's copy in the making and stays, as do other files' copies.
TEST_F(HostFilesTest, StaleHiddenCopiesAreRemovedAtTheNextReplacement) {
  Write("cm.set", "old");
  Write(".cm.set.abc123", "stale");
  Write(".cm.set.def456", "being written");
  Write(".cm.log.abc123", "other file");
  // flock belongs to the open file and not to the process, so this separate open blocks the code
  // under test just as another program would.
  const int held = open((dir + "/.cm.set.def456").c_str(), O_RDONLY);
  ASSERT_GE(held, 0);
  ASSERT_EQ(flock(held, LOCK_EX), 0);
  HostFile file;
  HostReplacement replacement;
  // The clean-up happens in this call, so the replacement can be discarded at once and the results
  // still hold.
  ASSERT_EQ(HostBeginReplacement(drives, "t:\\cm.set", file, replacement), 0);
  HostDiscardReplacement(file, replacement);
  close(held);
  EXPECT_FALSE(std::filesystem::exists(dir + "/.cm.set.abc123"));
  EXPECT_TRUE(std::filesystem::exists(dir + "/.cm.set.def456"));
  EXPECT_TRUE(std::filesystem::exists(dir + "/.cm.log.abc123"));
}
}  // namespace
