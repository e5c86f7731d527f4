// The terminal commands in a real terminal (tmux) against the programmer emulator: a new user
// tries VT100 on Programmer Port, Programmer Interface and the DOS shell; the shell's failures
// and signals; an external terminal program whose name a shell would misread.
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

std::string Built(const std::string& path) {
  return std::string(CHIPMATE_BINARY_DIR) + "/" + path;
}

// The emulator (its commands recorded in emu.rec), then the program with `environment`, then
// whether the terminal came back as it was.
std::string Script(const std::string& dir, const std::string& environment) {
  return "ulimit -c 0\ncd " + dir +
         "\n"
         "( " +
         Built("tools/emulator/cm-emulator") +
         " --type 5 --record emu.rec > emu.out & echo $! > emu.pid )\n"
         "for i in $(seq 50); do grep -q PTY emu.out 2>/dev/null && break; sleep 0.1; done\n"
         "export CMCOM1=$(sed -n 's/^PTY //p' emu.out)\n"
         "export CMFILES=" +
         Built("data/") +
         "\n"
         "printf 'before-chipmate\\n'\n"
         "s1=$(stty -g)\n"
         "env TERM=tmux-256color LC_ALL=C.UTF-8 " +
         environment + " " + Built("chipmate") +
         "\n"
         "rc=$?\n"
         "s2=$(stty -g)\n"
         "kill $(cat emu.pid)\n"
         "[ \"$s1\" = \"$s2\" ] && same=yes || same=no\n"
         "printf 'after-chipmate rc=%s tty-same=%s\\n' $rc $same\n";
}

class TerminalCommandsEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    struct stat st {};
    if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
    if (stat(Built("chipmate").c_str(), &st) != 0) GTEST_SKIP() << "no program";
  }
  void Start(const std::string& environment) {
    ASSERT_TRUE(tmux.Start(80, 25, Script(tmux.Dir(), environment)));
  }
  // A new user: the start-up message closed, at the main menu.
  void PastTheFirstStart() {
    ASSERT_TRUE(tmux.WaitFor("defaults installed")) << tmux.Capture();
    tmux.SendKeys({"Enter"});
    ASSERT_TRUE(tmux.WaitGone("defaults installed")) << tmux.Capture();
  }
  void WriteFile(const std::string& name, const std::string& text, mode_t mode = 0644) {
    std::string path = tmux.Dir() + "/" + name;
    std::ofstream(path) << text;
    chmod(path.c_str(), mode);
  }
  std::string ReadFile(const std::string& name) {
    std::ifstream in(tmux.Dir() + "/" + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  }
  void ExitProgram() {
    // Keys typed while the program still restores the programmer are its own to drop.
    ASSERT_TRUE(tmux.WaitFor("Select menu with Alt+highlighted letter")) << tmux.Capture();
    sleep(1);
    tmux.SendKeys({"M-x"});
    ASSERT_TRUE(tmux.WaitFor("DOS Shell")) << tmux.Capture();
    tmux.SendKeys({"x"});
    ASSERT_TRUE(tmux.WaitFor("after-chipmate rc=0 ")) << tmux.Capture();
    EXPECT_NE(tmux.Capture().find("tty-same=yes"), std::string::npos) << tmux.Capture();
  }

  TmuxSession tmux;
};

TEST_F(TerminalCommandsEndToEnd, NewUserTriesTheTerminalTheProgrammersMenusAndTheShell) {
  Start("SHELL=/bin/sh");
  PastTheFirstStart();
  tmux.SendKeys({"C-d"});
  ASSERT_TRUE(tmux.WaitFor("Select Device")) << tmux.Capture();
  tmux.SendKeys({"AMD AM27C256", "Enter"});
  ASSERT_TRUE(tmux.WaitGone("Select Device")) << tmux.Capture();

  // VT100 on Programmer Port: the programmer answers "U" with its prompt.
  tmux.SendKeys({"M-u", "p"});
  ASSERT_TRUE(tmux.WaitFor("Press Alt-F1 to return to Chipmate")) << tmux.Capture();
  tmux.SendKeys({"U", "Enter"});
  ASSERT_TRUE(tmux.WaitFor(">")) << tmux.Capture();
  tmux.SendKeys({"M-F1"});
  ASSERT_TRUE(tmux.WaitGone("Press Alt-F1")) << tmux.Capture();

  // Programmer Interface: its own menu, its RAM editor, and back to remote control.
  tmux.SendKeys({"M-u", "i"});
  ASSERT_TRUE(tmux.WaitFor("MAIN MENU", 20)) << tmux.Capture();
  tmux.SendKeys({"E"});
  ASSERT_TRUE(tmux.WaitFor("RAM EDITOR")) << tmux.Capture();
  tmux.SendKeys({"M-F1"});
  ASSERT_TRUE(tmux.WaitGone("RAM EDITOR", 20)) << tmux.Capture();
  ASSERT_TRUE(tmux.WaitFor("Select menu with Alt+highlighted letter")) << tmux.Capture();
  sleep(1);
  EXPECT_EQ(tmux.Capture().find("Unable to restore"), std::string::npos) << tmux.Capture();
  const std::string mainScreen = tmux.Capture();
  const int probesBefore = Count(ReadFile("emu.rec"), "U\n");

  // The DOS shell runs cooked, can open the programmer's port, and "exit" brings the screen back.
  tmux.SendKeys({"M-x", "s"});
  ASSERT_TRUE(tmux.WaitFor("Type EXIT to return to Chipmate...")) << tmux.Capture();
  tmux.SendKeys({"stty -a | grep -o -- '-*icanon' ; echo marker=$CHIPMATE_SHELL", "Enter"});
  ASSERT_TRUE(tmux.WaitFor("marker=1")) << tmux.Capture();
  EXPECT_EQ(tmux.Capture().find("-icanon"), std::string::npos) << tmux.Capture();
  tmux.SendKeys({"exec 3<>$CMCOM1 && echo port-opened; exec 3>&-", "Enter"});
  ASSERT_TRUE(tmux.WaitFor("port-opened")) << tmux.Capture();
  tmux.SendKeys({"ls", "Enter"});
  ASSERT_TRUE(tmux.WaitFor("emu.rec")) << tmux.Capture();
  sleep(1);  // a shell that ends within a second is reported as failed
  tmux.SendKeys({"exit", "Enter"});
  ASSERT_TRUE(tmux.WaitGone("Type EXIT")) << tmux.Capture();
  ASSERT_TRUE(tmux.WaitFor("Select menu with Alt+highlighted letter")) << tmux.Capture();
  EXPECT_EQ(tmux.Capture(), mainScreen);

  // The next programmer command contacts the programmer again.
  tmux.SendKeys({"M-u", "i"});
  ASSERT_TRUE(tmux.WaitFor("MAIN MENU", 20)) << tmux.Capture();
  EXPECT_GT(Count(ReadFile("emu.rec"), "U\n"), probesBefore);
  tmux.SendKeys({"M-F1"});
  ASSERT_TRUE(tmux.WaitGone("MAIN MENU", 20)) << tmux.Capture();
  ExitProgram();
}

TEST_F(TerminalCommandsEndToEnd, ShellThatReturnsAtOnceOrCannotStartIsReported) {
  struct Case {
    const char* shell;
    const char* message;
  };
  for (const Case& c : {Case{"/bin/true", "DOS Shell failed"},
                        Case{"/no/such/shell", "Error executing DOS shell"}}) {
    SCOPED_TRACE(c.shell);
    TmuxSession pane;
    ASSERT_TRUE(pane.Start(80, 25, Script(pane.Dir(), std::string("SHELL=") + c.shell)));
    ASSERT_TRUE(pane.WaitFor("defaults installed")) << pane.Capture();
    pane.SendKeys({"Enter"});
    ASSERT_TRUE(pane.WaitGone("defaults installed")) << pane.Capture();
    pane.SendKeys({"M-x", "s"});
    ASSERT_TRUE(pane.WaitFor(c.message)) << pane.Capture();
    pane.SendKeys({"Enter"});
    ASSERT_TRUE(pane.WaitGone(c.message)) << pane.Capture();
    ASSERT_TRUE(pane.WaitFor("Select menu with Alt+highlighted letter")) << pane.Capture();
  }
}

TEST_F(TerminalCommandsEndToEnd, CtrlCAndCtrlZReachTheChildAndATerminalLeftRawIsRestored) {
  // Ctrl-C runs its trap, which leaves the terminal raw as it ends.
  WriteFile("child.sh",
            "#!/bin/sh\n"
            "trap 'stty raw -echo; echo child-interrupted; sleep 1; exit 0' INT\n"
            "echo child-started\n"
            "sleep 2\n"
            "echo child-continued\n"
            "sleep 30\n",
            0755);
  Start("SHELL=" + tmux.Dir() + "/child.sh");
  PastTheFirstStart();
  tmux.SendKeys({"M-x", "s"});
  ASSERT_TRUE(tmux.WaitFor("child-started")) << tmux.Capture();
  // Ctrl-Z stops the child's group; it is continued at once, so it goes on to its next line.
  tmux.SendKeys({"C-z"});
  ASSERT_TRUE(tmux.WaitFor("child-continued", 10)) << tmux.Capture();
  tmux.SendKeys({"C-c"});
  ASSERT_TRUE(tmux.WaitFor("child-interrupted")) << tmux.Capture();
  ASSERT_TRUE(tmux.WaitFor("Select menu with Alt+highlighted letter", 40)) << tmux.Capture();
  ExitProgram();
}

// An external terminal program set in the options: run as the file itself. A shell handed its
// name would run "a" in the background and then "b", or substitute "x".
TEST_F(TerminalCommandsEndToEnd, ExternalProgramRunsAsTheFileItsNameSays) {
  for (const std::string name : {"a&b", "$(x)"}) {
    SCOPED_TRACE(name);
    TmuxSession pane;
    auto write = [&](const std::string& file, const std::string& text) {
      std::string path = pane.Dir() + "/" + file;
      std::ofstream(path) << text;
      chmod(path.c_str(), 0755);
    };
    write(name, "#!/bin/sh\necho \"$# $0\" > ran-program\nsleep 1.5\n");
    for (const char* other : {"a", "b", "x"}) {
      write(other, "#!/bin/sh\necho wrong > ran-" + std::string(other) + "\n");
    }
    SystemOptions options;
    options.terminalProgram = name;
    SettingsRecord record = EncodeSettingsRecord(options, ProgrammingParameters{});
    std::ofstream(pane.Dir() + "/CM.SET", std::ios::binary)
        .write(reinterpret_cast<const char*>(record.bytes.data()),
               static_cast<std::streamsize>(record.bytes.size()));
    ASSERT_TRUE(pane.Start(80, 25, Script(pane.Dir(), "PATH=" + pane.Dir() + ":$PATH")));
    ASSERT_TRUE(pane.WaitFor("Select menu with Alt+highlighted letter")) << pane.Capture();
    pane.SendKeys({"M-u"});
    ASSERT_TRUE(pane.WaitFor("External Terminal Emulator")) << pane.Capture();
    pane.SendKeys({"Down", "Down", "Down", "Enter"});
    ASSERT_TRUE(pane.WaitFor("Loading terminal emulation program...")) << pane.Capture();
    ASSERT_TRUE(pane.WaitGone("Loading terminal emulation program...")) << pane.Capture();
    ASSERT_TRUE(pane.WaitFor("Select menu with Alt+highlighted letter")) << pane.Capture();
    std::ifstream ran(pane.Dir() + "/ran-program");
    std::string line;
    std::getline(ran, line);
    EXPECT_EQ(line, "0 " + name);  // $0: the file, named relative to the current directory
    for (const char* other : {"a", "b", "x"}) {
      struct stat st {};
      EXPECT_NE(stat((pane.Dir() + "/ran-" + other).c_str(), &st), 0) << other;
    }
  }
}

}  // namespace
