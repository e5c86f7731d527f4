// The DOS shell and the external terminal program with a fake child starter on the fake
// clock: what the child is given (the shell, or the mapped file itself), the screen it leaves
// on, the ports closed meanwhile, the messages for a child that returns at once or cannot
// start, and everything taken back after.
#include "link/external_program.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "link/serial_ports.h"
#include "platform/file_names.h"
#include "screen/screen_draw.h"
#include "screen/window_stack.h"
#include "session/session.h"
#include "shell/startup_tables.h"
#include "support/fake_serial_device.h"
#include "support/screen_dump.h"
#include "support/timed_console.h"

namespace {

struct ExternalFixture : ::testing::Test {
  void SetUp() override {
    BuildStartupTables(session);
    PushFullScreenWindow(session);
    ScreenPrint(session.cells, 1, 3, 0x1F, "MAIN SCREEN");
    ASSERT_EQ(OpenFakeProgrammerPort(session, peer), 0);
    session.run.programmerContacted = kTrue;
    console.terminalFd = 5;
    session.terminal.runChild = [this](const std::string& path, int fd) {
      paths.push_back(path);
      terminalFds.push_back(fd);
      portOpenDuringChild = peer.isOpen;
      quietDuringChild = session.run.ioErrorsQuiet != kFalse;
      handedOverDuringChild = console.handOvers - console.takeBacks;
      clock.Advance(childSeconds);
      return childRun;
    };
    before = session.cells;
  }

  FakeClock clock;
  TimedConsole console{clock};
  Session session{clock, console};
  FakeSerialPeer peer{&clock};
  CellScreen before{};

  double childSeconds = 30;
  ChildRun childRun{.started = true};
  std::vector<std::string> paths;
  std::vector<int> terminalFds;
  bool portOpenDuringChild = true;
  bool quietDuringChild = false;
  int handedOverDuringChild = 0;
};

TEST_F(ExternalFixture, DosShellRunsTheUsersShellOnTheTerminalWithThePortsClosed) {
  setenv("SHELL", "/usr/bin/my-shell", 1);
  EXPECT_EQ(RunExternalProgram(session, true), 0);
  unsetenv("SHELL");
  ASSERT_EQ(paths.size(), 1u);
  EXPECT_EQ(paths[0], "/usr/bin/my-shell");
  EXPECT_EQ(terminalFds[0], 5);
  EXPECT_FALSE(portOpenDuringChild);
  EXPECT_TRUE(quietDuringChild);
  EXPECT_EQ(handedOverDuringChild, 1);
  // The screen the child first sees: cleared in 7 on 0, the line in 10 on 0 at row 1.
  EXPECT_EQ(ScreenRow(console.handedOverScreen, 1, 1, 35), "Type EXIT to return to Chipmate... ");
  EXPECT_EQ(AttrAt(console.handedOverScreen, 1, 1), 10);
  EXPECT_EQ(ScreenRow(console.handedOverScreen, 3), std::string(80, ' '));
  EXPECT_EQ(AttrAt(console.handedOverScreen, 40, 12), 7);
  // Afterwards: the same screen, the terminal back, the ports open again, contact to be made.
  EXPECT_EQ(console.takeBacks, 1);
  EXPECT_TRUE(session.cells.cells == before.cells);
  EXPECT_EQ(console.shown.cells, before.cells);
  EXPECT_EQ(session.run.ioErrorsQuiet, kFalse);
  EXPECT_EQ(session.run.programmerContacted, kFalse);
  EXPECT_TRUE(session.link.initialised);
  EXPECT_FALSE(console.Showed("DOS Shell failed"));
}

TEST_F(ExternalFixture, TheShellIsBinShWhenShellIsUnsetOrEmpty) {
  for (const char* value : {static_cast<const char*>(nullptr), ""}) {
    if (value == nullptr) {
      unsetenv("SHELL");
    } else {
      setenv("SHELL", value, 1);
    }
    EXPECT_EQ(RunExternalProgram(session, true), 0);
  }
  unsetenv("SHELL");
  EXPECT_EQ(paths, (std::vector<std::string>{"/bin/sh", "/bin/sh"}));
}

TEST_F(ExternalFixture, ChildEndingWithinASecondIsReported) {
  childSeconds = 0.5;
  console.KeyAt(0, keys::kEnter);
  EXPECT_EQ(RunExternalProgram(session, true), 0);
  EXPECT_TRUE(console.Showed("DOS Shell failed"));
  EXPECT_EQ(session.run.helpItem, 565);
  EXPECT_TRUE(session.cells.cells == before.cells);
}

TEST_F(ExternalFixture, ChildThatCannotStartIsReportedOnceWithItsOwnText) {
  struct Case {
    bool dosShell;
    const char* message;
  };
  session.options.terminalProgram = "term.exe";
  for (const Case& c : {Case{true, "Error executing DOS shell"},
                        Case{false, "Error loading terminal emulator program"}}) {
    SCOPED_TRACE(c.message);
    console.screens.clear();
    childRun = ChildRun{.started = false, .error = 2};
    childSeconds = 0;
    console.KeyAt(clock.now, keys::kEnter);
    EXPECT_EQ(RunExternalProgram(session, c.dosShell), 9);
    EXPECT_TRUE(console.Showed(c.message));
    EXPECT_FALSE(console.Showed("DOS Shell failed"));
    EXPECT_EQ(session.run.helpItem, 565);
    EXPECT_EQ(console.handOvers, console.takeBacks);
    EXPECT_TRUE(session.link.initialised);
  }
}

TEST_F(ExternalFixture, TerminalProgramIsTheMappedFileItselfWhateverItsName) {
  char pattern[] = "/tmp/cm-external-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string dir = pattern;
  session.files.drives = ParseDriveMap("c=" + dir);
  for (const std::string name : {"a&b", "$(x)", "it's", "(a;b)"}) {
    std::ofstream(dir + "/" + name) << "#!/bin/sh\n";
    session.options.terminalProgram = "C:\\" + name;
    paths.clear();
    EXPECT_EQ(RunExternalProgram(session, false), 0);
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_EQ(paths[0], dir + "/" + name);
    EXPECT_EQ(ScreenRow(console.handedOverScreen, 1, 1, 37),
              "Loading terminal emulation program...");
    unlink((dir + "/" + name).c_str());
  }
  rmdir(dir.c_str());
}

TEST_F(ExternalFixture, WithoutATerminalProgramTheBuiltInTerminalRunsOnTheProgrammerPort) {
  session.options.terminalProgram.clear();
  console.KeyAt(1, keys::kAltF1);
  EXPECT_EQ(RunExternalProgram(session, false), 0);
  EXPECT_TRUE(paths.empty());
  EXPECT_TRUE(console.Showed("Press Alt-F1 to return to Chipmate"));
  EXPECT_EQ(console.handOvers, 0);
}

}  // namespace
