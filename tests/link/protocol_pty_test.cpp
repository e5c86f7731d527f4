// Exchanges over a real pseudo-terminal with the programmer emulator, on the real clock:
// contact, silence, the error inquiry looked up in the shipped CM.ERR, noise and a line that
// goes away. Each case must end well inside its timeouts, never hang.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "link/contact.h"
#include "link/error_file.h"
#include "link/protocol.h"
#include "link/serial_kit.h"
#include "link/serial_ports.h"
#include "platform/system_clock.h"
#include "session/session.h"
#include "session/startup_tables.h"
#include "shell/startup_tables.h"
#include "support/emulator_process.h"
#include "support/screen_dump.h"
#include "support/sleeping_console.h"

namespace {

// Notes whether the problem window was ever shown.
class ProblemWatchingConsole : public SleepingConsole {
 public:
  void Present(const CellScreen& screen) override {
    for (const std::string& row : ScreenText(screen))
      if (row.find("Unable to contact programmer") != std::string::npos) sawProblemWindow = true;
  }
  bool sawProblemWindow = false;
};

std::string ShippedErrorFile() {
  std::ifstream in(std::string(CHIPMATE_SOURCE_DIR) + "/data/CM.ERR", std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

struct PtyFixture {
  explicit PtyFixture(const std::vector<std::string>& emulatorArgs) : emulator(emulatorArgs) {
    BuildStartupTables(session);
    session.link.portPaths[0] = emulator.path;
    UseTtyDevices(session.link);
    opened = !emulator.path.empty() && (KitInitialise(session.link, true, false) & 1) != 0 &&
             KitOpen(session.link, 1, 9600, 1, kParityNone, 8) == kKitOk;
    session.run.programmerPortHandle = 1;
    session.run.programmerContacted = kTrue;
    (void)ParseErrorSection(ShippedErrorFile(), "Omnix", session.protocol.errorTable);
  }
  ~PtyFixture() { KitShutDown(session.link); }
  double Now() { return clock.MonotonicSeconds(); }

  EmulatorProcess emulator;
  SystemClock clock;
  ProblemWatchingConsole console;
  Session session{clock, console};
  bool opened = false;
};

TEST(ProtocolOverPty, ContactProbeAndInquiry) {
  PtyFixture f({"--type", "5"});
  ASSERT_TRUE(f.opened) << f.emulator.path;
  ExchangeResult probe = ExchangeCommand(f.session, 1, "U", true, 2, true);
  EXPECT_EQ(probe.error, kExchangeOk);
  EXPECT_EQ(probe.response, ">");
  ExchangeResult device = SendInquiry(f.session, "R", 2, "RESPOND DEVICE");
  EXPECT_EQ(device.error, kExchangeOk);
  EXPECT_EQ(device.response.back(), '>');
  EXPECT_NE(device.response.find('/'), std::string::npos) << device.response;
}

TEST(ProtocolOverPty, SilentProgrammerTimesOutWithTwoLinesAndAnIdleWait) {
  PtyFixture f({"--type", "5", "--silent"});
  ASSERT_TRUE(f.opened);
  double start = f.Now();
  EXPECT_EQ(SendCommand(f.session, "U", 0.5, "CONTACT"), kExchangeTimeout);
  double took = f.Now() - start;
  EXPECT_GE(took, 0.5);
  EXPECT_LT(took, 1.5);
  EXPECT_LT(f.console.waits, 20);  // slept, did not spin
  EXPECT_EQ(f.session.run.pendingMessage, "Timeout ...\r... while sending CONTACT to programmer");
}

TEST(ProtocolOverPty, FailureIsLookedUpThroughTheErrorInquiry) {
  PtyFixture f({"--type", "5", "--fail-cmd", "P:0x24"});
  ASSERT_TRUE(f.opened);
  double start = f.Now();
  EXPECT_EQ(SendCommand(f.session, "P", 5, "PROGRAM COMMAND"), kExchangeProgrammerError);
  // Both answers are read as they come, not when the five seconds of either run out.
  EXPECT_LT(f.Now() - start, 2.5);
  EXPECT_EQ(f.session.protocol.lastProgrammerError, 0x24);
  ErrorMessage expected = ProgrammerErrorMessage(f.session.protocol.errorTable, 0x24);
  ASSERT_NE(expected.text.rfind("Unknown", 0), 0u);  // CM.ERR names code 24 for this type
  EXPECT_EQ(f.session.run.pendingMessage,
            expected.text + " ...\r... while sending PROGRAM COMMAND to programmer");
  EXPECT_EQ(f.session.run.helpItem, expected.helpItem);
}

TEST(ProtocolOverPty, NoiseEndsInATimeoutNotAHang) {
  PtyFixture f({"--type", "5", "--garbage"});
  ASSERT_TRUE(f.opened);
  double start = f.Now();
  ExchangeResult r = ExchangeCommand(f.session, 1, "U", true, 1, true);
  EXPECT_LT(f.Now() - start, 5.0);
  EXPECT_NE(r.response, ">");
}

TEST(ProtocolOverPty, VanishedLineGivesALineErrorAtOnce) {
  PtyFixture f({"--type", "5", "--hangup-after", "1"});
  ASSERT_TRUE(f.opened);
  EXPECT_EQ(ExchangeCommand(f.session, 1, "U", true, 2, true).error, kExchangeOk);
  usleep(200 * 1000);  // the emulator closes its side after the first answer
  double start = f.Now();
  EXPECT_EQ(SendCommand(f.session, "R", 60, "RESPOND DEVICE"), kExchangeLineError);
  EXPECT_LT(f.Now() - start, 5.0);
}

// The contact sequence opens the port itself from the settings string.
struct ContactOverPty {
  explicit ContactOverPty(const std::vector<std::string>& emulatorArgs) : emulator(emulatorArgs) {
    BuildStartupTables(session);
    session.link.portPaths[0] = emulator.path;
    UseTtyDevices(session.link);
    InitSerialPorts(session);
    session.run.errorFileStatus = -1;
  }
  ~ContactOverPty() { ShutDownSerialPorts(session); }

  EmulatorProcess emulator;
  SystemClock clock;
  ProblemWatchingConsole console;
  Session session{clock, console};
};

TEST(ProtocolOverPty, ContactFindsTheProgrammer) {
  ContactOverPty f({"--type", "5"});
  ASSERT_FALSE(f.emulator.path.empty());
  ContactProgrammer(f.session, 0);
  EXPECT_EQ(f.session.run.programmerContacted, kTrue);
  EXPECT_FALSE(f.console.sawProblemWindow);
  EXPECT_EQ(f.session.run.pendingMessage, "");
}

TEST(ProtocolOverPty, SilentProgrammerShowsTheProblemWindowAndGivesUp) {
  ContactOverPty f({"--type", "5", "--silent"});
  ASSERT_FALSE(f.emulator.path.empty());
  ContactProgrammer(f.session, 4);
  EXPECT_EQ(f.session.run.programmerContacted, kFalse);
  EXPECT_TRUE(f.console.sawProblemWindow);
  EXPECT_EQ(f.session.screen.windowDepth, 0);  // opened at the third attempt, closed at the end
  EXPECT_EQ(f.session.run.pendingMessage, "");
  EXPECT_EQ(f.session.run.ioErrorsQuiet, kFalse);
}

// Another program that has the emulator's line open and locked, as a second copy of this
// program or a terminal program would.
class LineHolder {
 public:
  explicit LineHolder(const std::string& path) {
    int ready[2];
    if (pipe(ready) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      int fd = open(path.c_str(), O_RDWR | O_NOCTTY);
      if (fd >= 0 && flock(fd, LOCK_EX) == 0) {
        ssize_t ignored = write(ready[1], "x", 1);
        (void)ignored;
      }
      pause();
      _exit(0);
    }
    char c;
    holding = read(ready[0], &c, 1) == 1;
    close(ready[0]);
    close(ready[1]);
  }
  ~LineHolder() { Release(); }
  void Release() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
  bool holding = false;

 private:
  pid_t pid_ = -1;
};

TEST(ProtocolOverPty, APortHeldByAnotherProgramIsRefusedWithTheReason) {
  ContactOverPty f({"--type", "5"});
  ASSERT_FALSE(f.emulator.path.empty());
  LineHolder other(f.emulator.path);
  ASSERT_TRUE(other.holding);
  ContactProgrammer(f.session, 1);
  EXPECT_EQ(f.session.run.programmerContacted, kFalse);
  const std::string& message = f.session.run.pendingMessage;  // shown by the main loop
  EXPECT_EQ(message.rfind("Unable to open portCOM1: 9600,N,8,1", 0), 0u) << message;
  EXPECT_NE(message.find(f.emulator.path + " is in use by another program."), std::string::npos)
      << message;
  EXPECT_FALSE(f.console.sawProblemWindow);  // no attempt is made on a port that is not ours

  // Once the other program lets go, the next contact opens the port and finds the programmer.
  other.Release();
  f.session.run.pendingMessage.clear();
  ContactProgrammer(f.session, 0);
  EXPECT_EQ(f.session.run.programmerContacted, kTrue);
  EXPECT_EQ(f.session.run.pendingMessage, "");
}

}  // namespace
