#include "files/disk_checks.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "files/file_directory.h"
#include "support/test_session.h"

namespace {

class DiskChecksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/chipmate-disk-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
    t.session.files.drives = ParseDriveMap("t=" + dir + ",m=" + dir + "/absent");
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  TestSession t;
  std::string dir;
};

TEST_F(DiskChecksTest, EnoughDiskSpaceComparesWithTheFreeBytes) {
  EXPECT_EQ(EnoughDiskSpace(t.session, "t:\\cm.log", 300), DiskSpace::kEnough);
  EXPECT_EQ(EnoughDiskSpace(t.session, "t:\\cm.log", INT64_MAX), DiskSpace::kInsufficient);
  EXPECT_EQ(EnoughDiskSpace(t.session, "q:\\cm.log", 1), DiskSpace::kInsufficient);
  EXPECT_EQ(t.session.run.pendingMessage, "");  // quiet: the caller words the message
  EXPECT_EQ(t.session.run.ioErrorText, "");
}

TEST_F(DiskChecksTest, CheckDriveNamesTheFailure) {
  EXPECT_TRUE(CheckDrive(t.session, 't'));
  EXPECT_EQ(t.session.run.pendingMessage, "");
  EXPECT_FALSE(CheckDrive(t.session, 'q'));
  EXPECT_EQ(t.session.run.pendingMessage, "Drive not ready");
  EXPECT_EQ(t.session.run.helpItem, 558);
  EXPECT_FALSE(CheckDrive(t.session, 'm'));  // mapped, but its directory is not there
  EXPECT_EQ(t.session.run.pendingMessage, "Drive not ready");
  t.session.run.helpItem = 0;
  EXPECT_FALSE(CheckDrive(t.session, '#'));
  EXPECT_EQ(t.session.run.pendingMessage, "Error reading drive #");
}

TEST_F(DiskChecksTest, FindFirstAndNextWalkTheEntriesQuietly) {
  std::filesystem::create_directory(dir + "/sub");
  for (const char* name : {"b.dat", "a.dat", "c.txt"}) {
    FILE* f = fopen((dir + "/" + name).c_str(), "w");
    fclose(f);
  }
  FileSearch search;
  FoundFile found;
  std::vector<std::string> names;
  for (bool more = FindFirst(t.session, search, "t:\\*.*", found); more;
       more = FindNext(search, found)) {
    names.push_back(found.name + (found.isDirectory ? "/" : ""));
  }
  EXPECT_EQ(names, (std::vector<std::string>{"a.dat", "b.dat", "c.txt", "sub/"}));
  EXPECT_FALSE(FindFirst(t.session, search, "t:\\*.log", found));
  EXPECT_EQ(t.session.run.ioError, kFalse);

  t.session.run.ioErrorText = "before";
  EXPECT_FALSE(FindFirst(t.session, search, "t:\\nodir\\*.*", found));
  EXPECT_EQ(t.session.run.ioError, kTrue);
  EXPECT_EQ(t.session.run.ioErrorText, "before");
  EXPECT_EQ(t.session.run.pendingMessage, "");
  EXPECT_EQ(DriveStatus(t.session, 'q'), 21);
  EXPECT_EQ(t.session.run.pendingMessage, "");
}

}  // namespace
