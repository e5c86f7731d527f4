// The contact sequence against a scripted programmer: first-time answers, the problem window
// after two silent attempts, breaks every eighth attempt, Esc, simulation and reopening.
#include "link/contact.h"

#include <gtest/gtest.h>

#include "link/serial_ports.h"
#include "session/session.h"
#include "session/startup_tables.h"
#include "shell/startup_tables.h"
#include "support/fake_console.h"
#include "support/fake_serial_device.h"
#include "support/screen_dump.h"

namespace {

// Notes whether the problem window was ever shown, and can press Esc at the n-th wait.
class WatchingConsole : public FakeConsole {
 public:
  using FakeConsole::FakeConsole;
  void Present(const CellScreen& screen) override {
    FakeConsole::Present(screen);
    for (const std::string& row : ScreenText(screen)) {
      if (row.find("Unable to contact programmer on port COM1: 9600,N,8,1") != std::string::npos &&
          windowSeenAtProbe < 0) {
        windowSeenAtProbe = ProbesWritten();
        windowScreen = ScreenText(screen);
      }
    }
  }
  void WaitForInput(double maxSeconds, std::span<const int> fds) override {
    if (++waits == escAtWait) {
      PushKey(27);
      return;
    }
    if (waits == f1AtWait) {
      PushKey(59 * 256);
      return;
    }
    FakeConsole::WaitForInput(maxSeconds, fds);
  }
  int waits = 0;
  int escAtWait = -1;
  int f1AtWait = -1;
  int windowSeenAtProbe = -1;  // how many probes had been written when it first showed
  const FakeSerialPeer* peer = nullptr;
  std::vector<std::string> windowScreen;

 private:
  int ProbesWritten() const {
    int n = 0;
    for (std::size_t at = peer->written.find("U\r"); at != std::string::npos;
         at = peer->written.find("U\r", at + 2))
      ++n;
    return n;
  }
};

struct ContactFixture : ::testing::Test {
  void SetUp() override {
    BuildStartupTables(session);
    peer.Attach(session.link);
    InitSerialPorts(session);
    session.run.errorFileStatus = -1;
    session.run.helpItem = 77;
    console.peer = &peer;
  }
  int Count(const std::string& text) const {
    int n = 0;
    for (std::size_t at = peer.written.find(text); at != std::string::npos;
         at = peer.written.find(text, at + text.size()))
      ++n;
    return n;
  }

  FakeClock clock;
  WatchingConsole console{clock};
  Session session{clock, console};
  FakeSerialPeer peer{&clock};
};

TEST_F(ContactFixture, AnswerAtTheFirstAttemptShowsNoWindow) {
  peer.Reply("U\r", ">\r\n");
  ContactProgrammer(session, 0);
  EXPECT_EQ(session.run.programmerContacted, kTrue);
  EXPECT_EQ(peer.written, "U\r");
  EXPECT_EQ(console.windowSeenAtProbe, -1);
  EXPECT_EQ(session.run.helpItem, 77);
  EXPECT_EQ(session.run.ioErrorsQuiet, kFalse);
  EXPECT_EQ(session.run.openedProgrammerSettings, "COM1: 9600,N,8,1");
  EXPECT_EQ(session.run.pendingMessage, "");
}

TEST_F(ContactFixture, SilentProgrammerGetsEscapesABreakEveryEighthAndTheWindow) {
  ContactProgrammer(session, 10);
  EXPECT_EQ(session.run.programmerContacted, kFalse);
  EXPECT_EQ(Count("U\r"), 10);
  EXPECT_EQ(Count("\x1b"), 9);  // the eighth attempt sends a break instead
  ASSERT_EQ(peer.breaks.size(), 2u);
  EXPECT_NE(console.windowSeenAtProbe, -1);
  EXPECT_EQ(session.screen.windowDepth, 0);  // closed again
  EXPECT_EQ(session.run.helpItem, 77);
  EXPECT_EQ(session.run.ioErrorsQuiet, kFalse);
  EXPECT_EQ(session.run.pendingMessage, "");  // attempts report nothing
}

TEST_F(ContactFixture, ProblemWindowOpensAfterTwoSilentProbes) {
  peer.Reply("U\r", "");
  peer.Reply("U\r", "");
  peer.Reply("U\r", "");
  peer.Reply("U\r", ">\r\n");
  ContactProgrammer(session, 0);
  EXPECT_EQ(session.run.programmerContacted, kTrue);
  EXPECT_EQ(Count("U\r"), 4);
  EXPECT_EQ(console.windowSeenAtProbe, 2);  // drawn before the third probe went out
  EXPECT_EQ(session.screen.windowDepth, 0);

  // The window's lines, relative to its first line.
  const std::vector<std::string>& rows = console.windowScreen;
  std::size_t top = 0;
  while (top < rows.size() && rows[top].find("Unable to contact") == std::string::npos) ++top;
  ASSERT_LT(top + 9, rows.size());
  std::size_t column = rows[top].find("Unable to contact");
  EXPECT_EQ(rows[top + 2].substr(column, 34), "\xFE  Is the cable connected to COM1?");
  EXPECT_EQ(rows[top + 3].substr(column, 53),
            "\xFE  Is the programmer in Computer Remote Control mode?");
  EXPECT_EQ(rows[top + 6].substr(column, 17), "Press F1 for help");
  EXPECT_EQ(rows[top + 9].substr(column + 17, 19), "Press Esc to cancel");
}

TEST_F(ContactFixture, LateAnswersToEarlierProbesAreNotLeftForTheNextCommand) {
  // Answers come 0.4 s late, after each probe has given up; contact is made on a late ">"
  // while the answers to the probes sent since are still on their way.
  peer.Reply("U\r", ">\r\n", {.delay = 0.4, .repeat = true});
  peer.Reply("\x1b", ">\r\n", {.delay = 0.4, .repeat = true});
  ContactProgrammer(session, 0);
  ASSERT_EQ(session.run.programmerContacted, kTrue);
  clock.Advance(2);
  EXPECT_EQ(PortBytesWaiting(session, session.run.programmerPortHandle), 0);
}

TEST_F(ContactFixture, AnswerAtTheFirstAttemptIsNotHeldUpByADrain) {
  peer.Reply("U\r", ">\r\n");
  double before = clock.MonotonicSeconds();
  ContactProgrammer(session, 0);
  EXPECT_LT(clock.MonotonicSeconds() - before, 0.25);
}

TEST_F(ContactFixture, EscEndsTheContactAtOnce) {
  console.escAtWait = 8;  // after the third probe, with the window open
  ContactProgrammer(session, 0);
  EXPECT_EQ(session.run.programmerContacted, kFalse);
  EXPECT_GE(Count("U\r"), 3);
  EXPECT_LE(Count("U\r"), 4);
  EXPECT_TRUE(peer.breaks.empty());  // not contacted: Esc sends no break
  EXPECT_NE(console.windowSeenAtProbe, -1);
  EXPECT_EQ(session.screen.windowDepth, 0);
  EXPECT_EQ(session.run.helpItem, 77);
  EXPECT_EQ(session.text.busyColumn, 0);  // the window's spinner went with it
}

TEST_F(ContactFixture, F1OpensHelpAndTheAttemptsGoOn) {
  console.f1AtWait = 8;
  ContactProgrammer(session, 6);
  EXPECT_EQ(session.run.f1Pressed, kFalse);  // help was shown and the flag taken back
  EXPECT_EQ(Count("U\r"), 6);
  EXPECT_EQ(session.run.programmerContacted, kFalse);
  EXPECT_EQ(session.screen.windowDepth, 0);
}

TEST_F(ContactFixture, SimulationNeedsNoPortButStillTheErrorFile) {
  session.run.simulationMode = kTrue;
  ContactProgrammer(session, 0);
  EXPECT_EQ(session.run.programmerContacted, kTrue);
  EXPECT_EQ(peer.opens, 0);

  session.run.errorFileStatus = 0;
  ContactProgrammer(session, 0);
  EXPECT_EQ(session.run.programmerContacted, kFalse);
  EXPECT_EQ(session.run.helpItem, 585);
  EXPECT_EQ(session.run.pendingMessage, "Error message file not loaded- cannot operate programmer");
}

TEST_F(ContactFixture, ChangedPortSettingsReopenThePort) {
  peer.Reply("U\r", ">\r\n", {.repeat = true});
  ContactProgrammer(session, 0);
  ContactProgrammer(session, 0);
  EXPECT_EQ(peer.opens, 1);
  session.options.programmerPortSettings = "COM1:19200,N,8,1";
  ContactProgrammer(session, 0);
  EXPECT_EQ(peer.opens, 2);
  EXPECT_EQ(session.run.programmerContacted, kTrue);
  EXPECT_EQ(session.run.openedProgrammerSettings, "COM1:19200,N,8,1");
}

TEST_F(ContactFixture, PortThatCannotOpenEndsTheContact) {
  session.options.programmerPortSettings = "None: 9600,N,8,1";
  ContactProgrammer(session, 0);
  EXPECT_EQ(session.run.programmerContacted, kFalse);
  EXPECT_EQ(session.run.openedProgrammerSettings, "");
  EXPECT_NE(session.run.pendingMessage.find("Programmer Port not enabled"), std::string::npos);
}

}  // namespace
