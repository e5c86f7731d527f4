// Loading CM.ERR from the program's files directory: found, missing, no section, unreadable.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "link/error_file.h"
#include "session/startup_tables.h"
#include "shell/startup_tables.h"
#include "support/test_session.h"

namespace {

namespace fs = std::filesystem;

struct ErrorFileLoad : ::testing::Test {
  void SetUp() override {
    dir = fs::path(::testing::TempDir()) /
          ("cm_err_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
    BuildStartupTables(t.session);
    t.session.files.drives = ParseDriveMap("t=" + dir.string());
    t.session.run.filesDirectory = "T:\\";
  }
  void TearDown() override { fs::remove_all(dir); }
  void Write(const std::string& text) { std::ofstream(dir / "CM.ERR", std::ios::binary) << text; }

  TestSession t;
  fs::path dir;
};

TEST_F(ErrorFileLoad, LoadsTheSectionOfTheCurrentType) {
  Write("~Omnix\r\n21 0512 05 Omnix text\r\n\r\n~414 Logic\r\n22 0600 03 Logic text\r\n");
  t.session.options.programmerType = 40;
  EXPECT_EQ(LoadErrorMessages(t.session, false), 0);
  EXPECT_EQ(t.session.run.errorFileStatus, -1);
  EXPECT_EQ(ErrorTextFor(t.session, 0x22).text, "Logic text");
  EXPECT_EQ(ErrorTextFor(t.session, 0x21).text, "");
  EXPECT_EQ(ErrorTextFor(t.session, 0x21).helpItem, 1000);
  EXPECT_EQ(ErrorTextFor(t.session, 300).category, 0);
  EXPECT_EQ(t.session.run.pendingMessage, "");
}

TEST_F(ErrorFileLoad, MissingFileOrSectionLeavesNoTable) {
  t.session.run.errorFileStatus = -1;
  EXPECT_EQ(LoadErrorMessages(t.session, false), 9);
  EXPECT_EQ(t.session.run.errorFileStatus, 0);
  EXPECT_EQ(t.session.run.pendingMessage, "Error message file CM.ERR not found~0589");

  Write("~Omnix Gangset\r\n21 0512 05 Gang text\r\n");
  t.session.run.pendingMessage.clear();
  EXPECT_EQ(LoadErrorMessages(t.session, false), 9);  // type 5's section is not there
  EXPECT_EQ(t.session.run.errorFileStatus, 0);
  EXPECT_EQ(t.session.run.pendingMessage, "Error loading messages from CM.ERR~0590");

  Write("~Omnix\r\n\r\n21 0512 05 after the end\r\n");
  EXPECT_EQ(LoadErrorMessages(t.session, false), 9);  // an empty section
  EXPECT_EQ(t.session.run.errorFileStatus, 0);
}

TEST_F(ErrorFileLoad, ShippedFileLoadsForEverySelectableType) {
  fs::copy_file(fs::path(CHIPMATE_SOURCE_DIR) / "data" / "CM.ERR", dir / "CM.ERR");
  for (const ProgrammerTypeRow& row : kProgrammerTypeRows) {
    if (!row.selectable) continue;
    t.session.options.programmerType = row.type;
    EXPECT_EQ(LoadErrorMessages(t.session, false), 0) << row.name;
    EXPECT_EQ(t.session.run.errorFileStatus, -1) << row.name;
    // The blank check's "continue anyway?" question is asked for code 32 only.
    EXPECT_EQ(ErrorTextFor(t.session, 32).category, 3) << row.name;
  }
}

}  // namespace
