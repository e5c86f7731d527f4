// The command text: Task specification in double quotes, option letters, GNU options.
#include "shell/command_line.h"

#include <gtest/gtest.h>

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
