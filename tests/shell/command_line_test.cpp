// The command text: Task specification in double quotes, option letters, GNU options.
#include "shell/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "session/run_state.h"

namespace {

TEST(CommandLine, Cases) {
  struct Case {
    const char* text;
    const char* taskFile;
    const char* taskName;
    bool production, simulation, monochrome;
  } cases[] = {
      {"", "", "", false, false, false},
      {"XYZ", "", "", false, false, false},
      {"/p", "", "", true, false, false},
      {"  -sb", "", "", false, true, true},
      {"UPDATE", "", "", true, false, false},  // the P inside a word counts
      {"\"DB::MY  TASK  1\"", "DB", "MY TASK 1", false, false, false},
      {"\"  my task \" s", "", "MY TASK", false, true, false},
      {"\"PSB\"", "", "PSB", false, false, false},    // letters inside the quotes are the name
      {"\"open only p", "", "", true, false, false},  // no closing quote: all option text
      {"p\"T\"b", "", "T", true, false, true},
      {"\"C:\\JOBS\\A.TSK::X\"", "C:\\JOBS\\A.TSK", "X", false, false, false},
      {"\"123456789012345678901234567890\"", "", "1234567890123456789012345", false, false, false},
      {"\"A::B::C\"", "A", "B::C", false, false, false},
      {"\"   \" p", "", "", true, false, false},
  };
  for (const Case& c : cases) {
    CommandLine line = ParseCommandLine(c.text);
    SCOPED_TRACE(c.text);
    EXPECT_EQ(line.taskFile, c.taskFile);
    EXPECT_EQ(line.taskName, c.taskName);
    EXPECT_EQ(line.production, c.production);
    EXPECT_EQ(line.simulation, c.simulation);
    EXPECT_EQ(line.monochrome, c.monochrome);
    EXPECT_FALSE(line.showHelp);
    EXPECT_FALSE(line.showVersion);
  }
}

TEST(CommandLine, NameCutToTwentyFiveBeforeTrimming) {
  // 24 characters, then blanks past the 25th: the cut falls inside the blanks.
  CommandLine line = ParseCommandLine("\"ABCDEFGHIJKLMNOPQRSTUVWX      Z\"");
  EXPECT_EQ(line.taskName, "ABCDEFGHIJKLMNOPQRSTUVWX");
}

TEST(CommandLine, GnuOptionsComeFirst) {
  CommandLine help = ParseCommandLine("--help");
  EXPECT_TRUE(help.showHelp);
  EXPECT_FALSE(help.production);
  EXPECT_TRUE(ParseCommandLine(" --version ").showVersion);
  EXPECT_FALSE(ParseCommandLine("--version").simulation);
  // Anything else is ordinary option text.
  EXPECT_TRUE(ParseCommandLine("--helps").production);
  EXPECT_FALSE(ParseCommandLine("--helps").showHelp);
}

TEST(CommandLine, JoinAndApply) {
  const char* argv[] = {"chipmate", "\"DB::MY", "TASK\"", "/S"};
  std::string text = JoinArguments(4, argv);
  EXPECT_EQ(text, "\"DB::MY TASK\" /S");
  RunState run;
  ApplyCommandLine(ParseCommandLine(text), run);
  EXPECT_EQ(run.commandLineTaskFile, "DB");
  EXPECT_EQ(run.commandLineTask, "MY TASK");
  EXPECT_EQ(run.simulationMode, kTrue);
  EXPECT_EQ(run.productionMode, kFalse);
}

}  // namespace

// The --task specification is one argument: whatever it holds, its letters never become
// options. A double quote in it would end the quoted text early and let the rest through.
TEST(CommandLine, TaskArgumentNeverSelectsOptions) {
  struct Case {
    std::vector<const char*> argv;
    std::string taskFile;
    std::string taskName;
    bool production;
    bool simulation;
  };
  const Case cases[] = {
      {{"chipmate", "--task", "lines.tsk::SPS B"}, "LINES.TSK", "SPS B", false, false},
      {{"chipmate", "--task=db::a\"S", "p"}, "DB", "AS", true, false},
      {{"chipmate", "--task", "\"PS\"", "s"}, "", "PS", false, true},
      {{"chipmate", "--task", "x\"\"P\"S"}, "", "XPS", false, false},
  };
  for (const Case& c : cases) {
    std::string text = JoinArguments(static_cast<int>(c.argv.size()), c.argv.data());
    SCOPED_TRACE(text);
    const CommandLine line = ParseCommandLine(text);
    EXPECT_EQ(line.taskFile, c.taskFile);
    EXPECT_EQ(line.taskName, c.taskName);
    EXPECT_EQ(line.production, c.production);
    EXPECT_EQ(line.simulation, c.simulation);
    EXPECT_FALSE(line.monochrome);
  }
}
