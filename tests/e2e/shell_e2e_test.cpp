// The real program in tmux as a new user meets it: the first start without a setup file, every
// menu by its Alt letter and by the mouse, the non-default report, a change of display type
// and Exit, with the terminal given back as it was found.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/program_pane.h"
#include "e2e/tmux_session.h"
#include "session/programming_parameters.h"
#include "session/system_options.h"
#include "settings/settings_record.h"

namespace {

// The program's own files (error messages, device lists, help) come from the build's data
// directory through CMFILES, as an installation would set it.
std::string PaneScript(const std::string& dir) {
  return ProgramPaneScript(dir, "CMFILES=" + std::string(CHIPMATE_BINARY_DIR) + "/data");
}

struct Title {
  const char* altKey;
  const char* text;       // on the bar
  const char* firstItem;  // shown once the pull-down is open
};

// Type 5, the default: every pull-down as a new user first sees it.
constexpr Title kTitles[] = {
    {"M-s", "Setup", "Select Device...      ^D"},
    {"M-d", "Data", "Load RAM from Master    ^L"},
    {"M-p", "Program", "Process Devices        ^P"},
    {"M-t", "Tasks", "Load Task...        ^T"},
    {"M-u", "Utilities", "Programmer Interface"},
    {"M-o", "Options", "Programmer Type..."},
    {"M-x", "Exit", "Exit Chipmate"},
    {"M-h", "Help", "Help for Help..."},
};

class ShellEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
    struct stat st {};
    if (stat(ProgramPath().c_str(), &st) != 0) GTEST_SKIP() << "no program at " << ProgramPath();
  }

  void StartProgram() { ASSERT_TRUE(tmux.Start(80, 25, PaneScript(tmux.Dir()))); }

  // Row n (from 1) of the pane.
  std::string Row(int n) {
    std::istringstream lines(tmux.Capture());
    std::string line;
    for (int i = 0; i < n && std::getline(lines, line);) ++i;
    return line;
  }

  // Column (from 1) where the text starts on the row, 0 when it is not there. Counts
  // characters, not bytes, so frame and shade characters before it do not shift it.
  int ColumnOf(int row, const std::string& text) {
    std::string line = Row(row);
    size_t at = line.find(text);
    if (at == std::string::npos) return 0;
    int column = 1;
    for (size_t i = 0; i < at; ++i) {
      if ((static_cast<unsigned char>(line[i]) & 0xC0) != 0x80) ++column;
    }
    return column;
  }

  int RowOf(const std::string& text) {
    for (int row = 1; row <= 25; ++row) {
      if (Row(row).find(text) != std::string::npos) return row;
    }
    return 0;
  }

  // A left click as the terminal reports it with SGR mouse coordinates.
  void Click(int column, int row) {
    std::string at = std::to_string(column) + ";" + std::to_string(row);
    tmux.SendKeys({"\x1b[<0;" + at + "M\x1b[<0;" + at + "m"});
  }

  void ExpectTerminalGivenBack() { ::ExpectTerminalGivenBack(tmux, "0"); }

  SystemOptions StoredOptions() {
    std::ifstream in(tmux.Dir() + "/CM.SET", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    SystemOptions options;
    ProgrammingParameters parameters;
    EXPECT_EQ(bytes.size(), kSettingsRecordSize);
    if (bytes.size() != kSettingsRecordSize) return options;
    SettingsRecord record;
    std::copy(bytes.begin(), bytes.end(), record.bytes.begin());
    ApplySettingsRecord(record, true, options, parameters);
    return options;
  }

  TmuxSession tmux;
};

TEST_F(ShellEndToEnd, NewUserOpensEveryMenuChangesTheDisplayAndExits) {
  StartProgram();
  // First start: the defaults, and only the setup file's message.
  ASSERT_TRUE(tmux.WaitFor("Error reading setup file CM.SET- defaults installed"))
      << tmux.Capture();
  tmux.SendKeys({"Escape"});
  ASSERT_TRUE(tmux.WaitGone("Error reading setup file CM.SET")) << tmux.Capture();
  ASSERT_TRUE(tmux.WaitFor("Select menu with Alt+highlighted letter")) << tmux.Capture();
  EXPECT_NE(Row(10).find("All parameters are set to default values"), std::string::npos);

  for (const Title& title : kTitles) {
    SCOPED_TRACE(title.text);
    tmux.SendKeys({title.altKey});
    EXPECT_TRUE(tmux.WaitFor(title.firstItem)) << tmux.Capture();
    tmux.SendKeys({"Escape", "Escape"});
    EXPECT_TRUE(tmux.WaitGone(title.firstItem)) << tmux.Capture();
  }
  for (const Title& title : kTitles) {
    SCOPED_TRACE(title.text);
    int column = ColumnOf(2, title.text);
    ASSERT_NE(column, 0) << Row(2);
    Click(column, 2);
    EXPECT_TRUE(tmux.WaitFor(title.firstItem)) << tmux.Capture();
    Click(40, 24);  // on the desktop: the pull-down closes
    EXPECT_TRUE(tmux.WaitGone(title.firstItem)) << tmux.Capture();
  }

  // F2 with every parameter at its default shows nothing.
  tmux.SendKeys({"F2"});
  EXPECT_FALSE(tmux.WaitFor("Non-Default Settings", 0.5)) << tmux.Capture();

  // Options, Display Type..., Monochrome, OK: the picture is redrawn in its monochrome form.
  Click(ColumnOf(2, "Options"), 2);
  ASSERT_TRUE(tmux.WaitFor("Display Type...")) << tmux.Capture();
  int item = RowOf("Display Type...");
  Click(ColumnOf(item, "Display Type...") + 1, item);
  ASSERT_TRUE(tmux.WaitFor("( ) Monochrome ")) << tmux.Capture();
  int mono = RowOf("( ) Monochrome ");
  Click(ColumnOf(mono, "( ) Monochrome ") + 1, mono);
  ASSERT_TRUE(tmux.WaitFor("(\u2022) Monochrome ")) << tmux.Capture();
  int buttons = RowOf("< OK >");
  Click(ColumnOf(buttons, "< OK >") + 2, buttons);
  EXPECT_TRUE(tmux.WaitFor("\u2588Chipmate\u2588")) << tmux.Capture();
  EXPECT_TRUE(tmux.WaitGone("Display Type")) << tmux.Capture();

  tmux.SendKeys({"M-x", "Enter"});
  ExpectTerminalGivenBack();
  EXPECT_EQ(StoredOptions().displayType, 3);
}

// A returning user whose setup holds non-default parameters: F2 and the status window's
// button both show the report; Esc closes it.
TEST_F(ShellEndToEnd, NonDefaultParametersAreReportedByF2AndTheButton) {
  SystemOptions options;
  ProgrammingParameters parameters;
  parameters.securityOption = 3;
  parameters.verifyPasses = 1;
  SettingsRecord record = EncodeSettingsRecord(options, parameters);
  std::ofstream(tmux.Dir() + "/CM.SET", std::ios::binary)
      .write(reinterpret_cast<const char*>(record.bytes.data()),
             static_cast<std::streamsize>(record.bytes.size()));
  StartProgram();
  ASSERT_TRUE(tmux.WaitFor("Some parameters are set to non-defaults")) << tmux.Capture();
  EXPECT_FALSE(tmux.WaitFor("Error", 0.3)) << tmux.Capture();  // every file was found

  tmux.SendKeys({"F2"});
  ASSERT_TRUE(tmux.WaitFor("Non-Default Settings")) << tmux.Capture();
  EXPECT_TRUE(tmux.WaitFor("Security option is 3")) << tmux.Capture();
  EXPECT_TRUE(tmux.WaitFor("One-pass verify is selected")) << tmux.Capture();
  tmux.SendKeys({"Escape"});
  ASSERT_TRUE(tmux.WaitGone("Non-Default Settings")) << tmux.Capture();

  int column = ColumnOf(10, "< F2=View >");
  ASSERT_NE(column, 0) << Row(10);
  Click(column + 3, 10);
  ASSERT_TRUE(tmux.WaitFor("Non-Default Settings")) << tmux.Capture();
  tmux.SendKeys({"Escape"});
  ASSERT_TRUE(tmux.WaitGone("Non-Default Settings")) << tmux.Capture();

  tmux.SendKeys({"M-x", "Enter"});
  ExpectTerminalGivenBack();
}

}  // namespace
