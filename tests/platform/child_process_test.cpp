// Child programs run for real (without a terminal): the file itself whatever its name, no
// descriptor or ignored signal passed on, the environment marked, a stopped child continued,
// and files that cannot run reported as not started.
#include "platform/child_process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

// Gives each test its own scratch directory, where scripts record what happened in a file that the
// test reads afterwards.
struct ChildFixture : ::testing::Test {
  void SetUp() override {
    // mkdtemp writes the final name over the X characters, so this has to be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/cm-child-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
  }
  void TearDown() override {
    std::string command = "rm -rf '" + dir + "'";
    ASSERT_EQ(system(command.c_str()), 0);
  }
  // A shell script in the scratch directory; its output goes to <dir>/out.
  std::string Script(const std::string& name, const std::string& body, mode_t mode = 0755) {
    std::string path = dir + "/" + name;
    // The script first changes to its own directory, so a plain "out" lands beside it. The
    // temporary stream is flushed and closed at the end of this statement, before the script can
    // be run.
    std::ofstream(path) << "#!/bin/sh\ncd \"$(dirname \"$0\")\"\n" << body << "\n";
    chmod(path.c_str(), mode);
    return path;
  }
  // Gives an empty string when no script has written the file, which the tests use as proof that
  // nothing ran.
  std::string Out() {
    std::ifstream in(dir + "/out");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  std::string dir;
};

TEST_F(ChildFixture, TheFileRunsAsItIsNamedWithNoArguments) {
  // Each name would be split, expanded or misquoted if the path went through a shell command line.
  // The script prints its argument count and name, such as "0 a&b".
  for (const std::string name : {"a&b", "$(x)", "it's", "a;b", "a b", "*"}) {
    SCOPED_TRACE(name);
    std::string path = Script(name, "echo \"$# $(basename \"$0\")\" > out");
    ChildRun run = RunChildProgram(path, -1);
    EXPECT_TRUE(run.started);
    EXPECT_EQ(Out(), "0 " + name + "\n");
    unlink(path.c_str());
  }
}

TEST_F(ChildFixture, ChildSeesTheMarkerAndNoneOfOurDescriptorsOrIgnoredSignals) {
  int leaked = open("/dev/null", O_RDONLY);  // deliberately without close-on-exec
  ASSERT_GE(leaked, 0);
  // dup2 clears close-on-exec on the copy, and 7 lies inside the range 3 to 9 that the script
  // probes.
  ASSERT_EQ(dup2(leaked, 7), 7);
  struct sigaction ignore {
  }, old{};
  // An ignored signal stays ignored across exec, so the runner has to restore the default for the
  // child. If it did not, the script would outlive its own SIGINT and write the extra line.
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGINT, &ignore, &old);
  std::string path =
      Script("probe",
             "echo \"marker=$CHIPMATE_SHELL\" > out\n"
             "for fd in 3 4 5 6 7 8 9; do [ -e /proc/$$/fd/$fd ] && echo fd$fd >> out; done\n"
             "kill -INT $$\n"
             "echo survived-interrupt >> out");
  ChildRun run = RunChildProgram(path, -1);
  sigaction(SIGINT, &old, nullptr);
  close(7);
  close(leaked);
  EXPECT_TRUE(run.started);
  EXPECT_EQ(Out(), "marker=1\n");
  EXPECT_TRUE(WIFSIGNALED(run.exitStatus));
}

TEST_F(ChildFixture, AStoppedChildIsContinuedAndWaitedFor) {
  // A runner that left the child stopped would wait without end, and the second command would not
  // be reached.
  std::string path = Script("stops", "kill -STOP $$\necho continued > out");
  ChildRun run = RunChildProgram(path, -1);
  EXPECT_TRUE(run.started);
  EXPECT_EQ(Out(), "continued\n");
}

TEST_F(ChildFixture, FilesThatCannotRunAreNotStarted) {
  // The rows hold paths built from the scratch directory, so they are made inside the test.
  struct Case {
    const char* name;
    std::string path;
  };
  const Case cases[] = {
      {"missing", dir + "/nothing-here"},
      {"not executable", Script("plain", "echo ran > out", 0644)},
      {"a directory", dir},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ChildRun run = RunChildProgram(c.path, -1);
    EXPECT_FALSE(run.started);
    EXPECT_NE(run.error, 0);
    EXPECT_EQ(Out(), "");
  }
}

TEST(UserShell, ShellVariableOrBinSh) {
  setenv("SHELL", "/bin/zsh-test", 1);
  EXPECT_EQ(UserShellPath(), "/bin/zsh-test");
  // An empty variable is treated like an unset one.
  setenv("SHELL", "", 1);
  EXPECT_EQ(UserShellPath(), "/bin/sh");
  unsetenv("SHELL");
  EXPECT_EQ(UserShellPath(), "/bin/sh");
}

}  // namespace
