// The real program in tmux: "I/O Format..." from the Data menu, a format picked from the list,
// then, in the next run, "Other" with a typed code; each choice is what the setup file holds
// after Exit.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <string>

#include "e2e/program_pane.h"
#include "e2e/tmux_session.h"
#include "session/programming_parameters.h"
#include "session/system_options.h"
#include "settings/settings_record.h"

namespace {

std::string Row(TmuxSession& tmux, int n) {
  std::istringstream lines(tmux.Capture());
  std::string line;
  for (int i = 0; i < n && std::getline(lines, line);) ++i;
  return line;
}

int RowOf(TmuxSession& tmux, const std::string& text) {
  for (int row = 1; row <= 25; ++row) {
    if (Row(tmux, row).find(text) != std::string::npos) return row;
  }
  return 0;
}

// A first start shows the setup file message; a start with the setup file of an earlier run
// (copied from setupFrom) does not.
void StartProgram(TmuxSession& tmux, const std::string& setupFrom = "") {
  if (!setupFrom.empty()) {
    std::ifstream in(setupFrom + "/CM.SET", std::ios::binary);
    std::ofstream(tmux.Dir() + "/CM.SET", std::ios::binary) << in.rdbuf();
  }
  const std::string files = "CMFILES=" + std::string(CHIPMATE_BINARY_DIR) + "/data";
  ASSERT_TRUE(tmux.Start(80, 25, ProgramPaneScript(tmux.Dir(), files)));
  if (setupFrom.empty()) {
    ASSERT_TRUE(tmux.WaitFor("defaults installed")) << tmux.Capture();
    tmux.SendKeys({"Escape"});
  }
  ASSERT_TRUE(tmux.WaitFor("Select menu with Alt+highlighted letter")) << tmux.Capture();
}

// Data, then a click on "I/O Format...": the list opens.
void OpenFormatList(TmuxSession& tmux) {
  tmux.SendKeys({"M-d"});
  ASSERT_TRUE(tmux.WaitFor("I/O Format...")) << tmux.Capture();
  const int row = RowOf(tmux, "I/O Format...");
  const std::string line = Row(tmux, row);
  int column = 1;
  for (size_t i = 0; i < line.find("I/O Format..."); ++i) {
    if ((static_cast<unsigned char>(line[i]) & 0xC0) != 0x80) ++column;
  }
  const std::string at = std::to_string(column + 2) + ";" + std::to_string(row);
  tmux.SendKeys({"\x1b[<0;" + at + "M\x1b[<0;" + at + "m"});
  ASSERT_TRUE(tmux.WaitFor("< Cancel >")) << tmux.Capture();
}

void Exit(TmuxSession& tmux) {
  tmux.SendKeys({"M-x", "Enter"});
  ExpectTerminalGivenBack(tmux, "0");
}

int StoredFormat(TmuxSession& tmux) {
  std::ifstream in(tmux.Dir() + "/CM.SET", std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(bytes.size(), kSettingsRecordSize);
  if (bytes.size() != kSettingsRecordSize) return -1;
  SettingsRecord record;
  std::copy(bytes.begin(), bytes.end(), record.bytes.begin());
  SystemOptions options;
  ProgrammingParameters parameters;
  ApplySettingsRecord(record, true, options, parameters);
  return parameters.ioFormat;
}

class IoFormatEndToEnd : public ::testing::Test {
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

TEST_F(IoFormatEndToEnd, AFormatFromTheListThenAnyCodeThroughOther) {
  StartProgram(first);
  OpenFormatList(first);
  // The session starts on 91, JEDEC (full): seven lines up is 83.
  EXPECT_TRUE(first.WaitFor("91 \u2502 JEDEC (full)")) << first.Capture();
  for (int i = 0; i < 7; ++i) first.SendKeys({"Up"});
  ASSERT_TRUE(first.WaitFor("83 \u2502 Intel INTELLEC")) << first.Capture();
  first.SendKeys({"Enter"});
  ASSERT_TRUE(first.WaitGone("< Cancel >")) << first.Capture();
  Exit(first);
  EXPECT_EQ(StoredFormat(first), 83);

  StartProgram(second, first.Dir());
  OpenFormatList(second);
  EXPECT_TRUE(second.WaitFor("83 \u2502 Intel INTELLEC")) << second.Capture();
  second.SendKeys({"End"});
  EXPECT_TRUE(second.WaitFor("XX \u2502 Other")) << second.Capture();
  second.SendKeys({"Enter"});
  ASSERT_TRUE(second.WaitFor("I/O Format (1-99):")) << second.Capture();
  second.SendKeys({"4", "5", "Enter"});
  ASSERT_TRUE(second.WaitGone("I/O Format (1-99):")) << second.Capture();
  Exit(second);
  EXPECT_EQ(StoredFormat(second), 45);
}
