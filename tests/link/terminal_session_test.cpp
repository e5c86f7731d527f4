// Terminal sessions against a scripted peer on the fake clock: a plain terminal on either
// port, the programmer's menus and RAM editor switched in and out with their texts, the front
// panel's dialogs, the early Alt-F1 rule and the key table.
#include "link/terminal_session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "link/programmer_profile.h"
#include "link/serial_ports.h"
#include "platform/key_codes.h"
#include "screen/window_stack.h"
#include "session/session.h"
#include "shell/startup_tables.h"
#include "support/fake_serial_device.h"
#include "support/screen_dump.h"
#include "support/timed_console.h"

namespace {

// -1 stands for a set-up routine that was not called. It is a global, so SetUp puts it back before
// each test.
int setupContext = -1;
// Returning 0 lets the terminal start. The context is kept so that a test can check which value
// RunTerminal passed in.
int RecordSetup(Session&, int context) {
  setupContext = context;
  return 0;
}
// A result other than 0 makes RunTerminal give up after the contact and before the terminal opens.
int RefuseSetup(Session&, int) {
  return 15;
}

// Runs sessions on a clock that the test controls, so waits of many seconds cost nothing and key
// times can be exact. It starts with the capabilities of type 5. Tests for another type call
// UseType before they run the terminal.
struct TerminalFixture : ::testing::Test {
  void SetUp() override {
    BuildStartupTables(session);
    session.run.errorFileStatus = -1;
    ASSERT_TRUE(FillProgrammerCapabilities(5, session.capabilities));
    // The scripted peer takes its place in session.link before InitSerialPorts runs, so no real
    // device is involved.
    peer.Attach(session.link);
    session.options.hostPortSettings = "COM2: 9600,N,8,1";
    InitSerialPorts(session);
    setupContext = -1;
    PushFullScreenWindow(session);  // the main screen the commands start from
  }
  // The type and its capabilities change together, because a session with one of them left at the
  // old type would mix two programmers. A failed ASSERT here leaves only this helper; the test
  // that called it goes on.
  void UseType(int type) {
    session.options.programmerType = static_cast<int16_t>(type);
    ASSERT_TRUE(FillProgrammerCapabilities(type, session.capabilities));
  }
  // What was written after the first occurrence of `from`.
  std::string WrittenAfter(const std::string& from) const {
    // Only the first match counts, because a session may write the same text again on its way out,
    // as "U\r" is. An empty result means that nothing followed or that the text was not written at
    // all.
    size_t at = peer.written.find(from);
    return at == std::string::npos ? std::string() : peer.written.substr(at + from.size());
  }

  // The clock is declared first because the console, the session and the peer are built on it, and
  // members are constructed in the order of declaration.
  FakeClock clock;
  TimedConsole console{clock};
  Session session{clock, console};
  FakeSerialPeer peer{&clock};
};

// The refusal must come before the port is opened, hence the check that the peer counted no opens.
// The Enter at time 0 answers the message box.
TEST_F(TerminalFixture, SimulationModeRefusesWithoutTouchingAPort) {
  session.run.simulationMode = kTrue;
  console.KeyAt(0, keys::kEnter);
  EXPECT_FALSE(RunTerminal(session, kTerminalPlain, kTerminalOnHostPort, nullptr));
  EXPECT_TRUE(console.Showed("Operation not allowed in Simulation Mode"));
  EXPECT_EQ(session.run.helpItem, 569);
  EXPECT_EQ(peer.opens, 0);
}

TEST_F(TerminalFixture, HostPortSetToNoneIsNotEnabled) {
  // The setting changes after SetUp has already initialised the ports, so RunTerminal has to look
  // at it when the terminal is asked for.
  session.options.hostPortSettings = "None: 9600,N,8,1";
  console.KeyAt(0, keys::kEnter);
  EXPECT_FALSE(RunTerminal(session, kTerminalPlain, kTerminalOnHostPort, nullptr));
  EXPECT_TRUE(console.Showed("Host Port not enabled"));
  EXPECT_FALSE(console.Showed("Press Alt-F1"));
}

TEST_F(TerminalFixture, PlainTerminalShowsTheHostAndEndsAtOnceOnAltF1) {
  // The text arrives at 0.5 s and Alt-F1 at 1 s. Ending before 1.5 s shows that a plain terminal
  // has neither the ten second hold on Alt-F1 nor an exchange with the programmer afterwards.
  peer.Send("login: ", {.delay = 0.5});
  console.KeyAt(1, keys::kAltF1);
  EXPECT_TRUE(RunTerminal(session, kTerminalPlain, kTerminalOnHostPort, nullptr));
  EXPECT_LT(clock.now, 1.5);
  // Port numbers count from 1 and portPaths from 0, so port 2 goes with portPaths[1].
  EXPECT_EQ(session.run.terminalPort, 2);
  EXPECT_EQ(peer.openedPaths.back(), session.link.portPaths[1]);
  // The last terminal screen: text from column 1 of row 24, the banner on row 25.
  const std::vector<std::string>* last = nullptr;
  // The loop keeps the last match, since screens presented after the terminal closes no longer
  // carry the banner. Rows count from 0 here, so rows[24] is row 25.
  for (const auto& rows : console.screens)
    if (rows[24].find("Press Alt-F1") != std::string::npos) last = &rows;
  ASSERT_NE(last, nullptr);
  // "login: " is seven characters. The eighth compared cell is the blank after it.
  EXPECT_EQ((*last)[23].substr(0, 8), "login:  ");
  EXPECT_EQ((*last)[24], std::string(22, '\xB0') + "  Press Alt-F1 to return to Chipmate  " +
                             std::string(20, '\xB0'));
  // Alt-F1 ends the session and is not itself sent to the host.
  EXPECT_EQ(peer.written, "");
  // The main screen is back and no terminal banner is left on it.
  EXPECT_EQ(ScreenRow(session.cells, 25).find("Press Alt-F1"), std::string::npos);
  EXPECT_EQ(session.run.ioErrorsQuiet, kFalse);
}

TEST_F(TerminalFixture, KeysAreSentAsATerminalKeyboardSendsThem) {
  struct Case {
    int key;
    std::string sent;
  };
  // Ctrl-@ needs the count form of std::string, because a literal "\0" would make an empty string.
  // Keys with an empty text, such as Alt-X, send nothing.
  const Case cases[] = {
      {keys::kUp, "\x1b[A"},
      {keys::kDown, "\x1b[B"},
      {keys::kRight, "\x1b[C"},
      {keys::kLeft, "\x1b[D"},
      {keys::kF1, "\x1bOP"},
      {keys::kF2, "\x1bOQ"},
      {keys::kF3, "\x1bOR"},
      {keys::kF4, "\x1bOS"},
      {'a', "a"},
      {keys::kEnter, "\r"},
      {keys::kEsc, "\x1b"},
      {keys::Ctrl('C'), "\x03"},
      {keys::kDelete, "\x7f"},
      {keys::kInsert, "\x1b[2~"},
      {keys::kHome, "\x1b[1~"},
      {keys::kEnd, "\x1b[4~"},
      {keys::kPgUp, "\x1b[5~"},
      {keys::kPgDn, "\x1b[6~"},
      {keys::kCtrlAt, std::string(1, '\0')},
      {keys::kAltX, ""},
      {keys::kF10, ""},
  };
  // The clock runs on from case to case, so both keys are scheduled relative to now: the key after
  // 0.1 s and Alt-F1 after 0.2 s.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    peer.written.clear();
    console.KeyAt(clock.now + 0.1, c.key);
    console.KeyAt(clock.now + 0.2, keys::kAltF1);
    EXPECT_TRUE(RunTerminal(session, kTerminalPlain, kTerminalOnProgrammerPort, nullptr));
    EXPECT_EQ(peer.written, c.sent);
  }
}

TEST_F(TerminalFixture, PlainTerminalOnTheProgrammerPortMakesTheNextCommandContactAgain) {
  // Set beforehand, so that the false found afterwards can only come from the terminal session.
  session.run.programmerContacted = kTrue;
  console.KeyAt(0.1, keys::kAltF1);
  EXPECT_TRUE(RunTerminal(session, kTerminalPlain, kTerminalOnProgrammerPort, nullptr));
  EXPECT_EQ(session.run.programmerContacted, kFalse);
}

TEST_F(TerminalFixture, ProgrammerInterfaceSwitchesInAndBackOut) {
  // "U\r" is scripted twice: once for the contact before the terminal and once for the contact
  // that follows the end text.
  peer.Reply("U\r", ">\r\n");
  peer.Reply("\x1b", ">\r\n");
  peer.Reply("49]\r", "\x1b[2J\x1b[HMAIN MENU\r\n");
  peer.Reply("OPMR\r", "\r\n>\r\n");
  peer.Reply("U\r", ">\r\n");
  console.KeyAt(1, 'E');
  // The answer to "49]\r" is 18 bytes long (4 + 3 + 9 + 2), which is past the ten value limit, so
  // this Alt-F1 works at 2 s.
  console.KeyAt(2, keys::kAltF1);  // more than ten values have come by now
  EXPECT_TRUE(RunTerminal(session, kTerminalInterface, 0, RecordSetup));
  EXPECT_EQ(setupContext, kTerminalSetupContext);
  // The literal is split after \x1b because a hex escape takes in every hex digit that follows,
  // and 4 and 9 would become part of it.
  EXPECT_EQ(WrittenAfter("U\r"),
            "\x1b"
            "49]\rE\x1a\x1bOPMR\rU\r");
  EXPECT_TRUE(console.Showed("MAIN MENU"));
  EXPECT_TRUE(console.Showed("Restoring remote control mode..."));
  EXPECT_FALSE(console.Showed("Unable to restore remote control mode"));
  EXPECT_EQ(session.run.programmerContacted, kTrue);
  EXPECT_EQ(session.run.ioErrorsQuiet, kFalse);
}

TEST_F(TerminalFixture, StartAndEndTextsGoOneCharacterAtATenthOfASecond) {
  peer.Reply("U\r", ">\r\n");
  peer.Reply("\x1b", ">\r\n");
  peer.Reply("OPMR\r", ">\r\n");
  peer.Reply("U\r", ">\r\n");
  // At 20 s the ten second hold is over, although the programmer has sent nothing in answer to the
  // start text.
  console.KeyAt(20, keys::kAltF1);
  EXPECT_TRUE(RunTerminal(session, kTerminalRamEditor, 0, RecordSetup));
  // Ctrl-Z ESC "OPMR" CR after Alt-F1: 7 characters, 0.1 s each.
  EXPECT_NEAR(clock.now, 20 + 0.7, 0.05);
  // No E was typed in this test, so the one after "49]\r" belongs to the RAM editor's start text.
  EXPECT_NE(peer.written.find("\x1b"
                              "49]\rE\x1a"),
            std::string::npos);
}

TEST_F(TerminalFixture, AltF1IsHeldInTheProgrammersMenusUntilTenValuesOrTenSeconds) {
  struct Case {
    const char* name;
    std::string programmerSends;
    bool endsAtFirst;
  };
  // The Alt-F1 is counted too, and more than ten values are needed: 9 + 1 is still held, 10 + 1
  // ends the session.
  const Case cases[] = {
      {"programmer silent", "", false},
      {"nine characters and Alt-F1 are ten values", "012345678", false},
      {"ten characters and Alt-F1 are eleven", "0123456789", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Key times are absolute, so each case starts again from 0.
    clock.now = 0;
    peer.Reply("U\r", ">\r\n");
    peer.Reply("\x1b", ">\r\n");
    if (!c.programmerSends.empty()) peer.Reply("49]\r", c.programmerSends);
    peer.Reply("OPMR\r", ">\r\n");
    peer.Reply("U\r", ">\r\n");
    console.KeyAt(1, keys::kAltF1);
    console.KeyAt(12, keys::kAltF1);
    EXPECT_TRUE(RunTerminal(session, kTerminalInterface, 0, RecordSetup));
    // If the first Alt-F1 ended the session, the one set for 12 s is still waiting. Otherwise the
    // session has to run past 12 s.
    if (c.endsAtFirst) {
      EXPECT_LT(clock.now, 3);
      EXPECT_TRUE(console.KeysLeft());
    } else {
      EXPECT_GT(clock.now, 12);
    }
    // Waiting and flushing repeat until no scheduled key is left, so a case that ended early hands
    // nothing to the next.
    console.FlushKeyboard();
    while (console.KeysLeft()) console.WaitForInput(100, {}), console.FlushKeyboard();
  }
}

TEST_F(TerminalFixture, NoPromptAfterTheEndTextSkipsTheLineWaitsAndContactDecides) {
  peer.Reply("U\r", ">\r\n");
  peer.Reply("\x1b", ">\r\n");
  // The end text goes out from 11 s and takes 0.7 s. With 30 s of waiting for ">" that comes to
  // about 42 s, so the Enter at 60 s is left for the message.
  console.KeyAt(11, keys::kAltF1);
  console.KeyAt(60, keys::kEnter);
  EXPECT_TRUE(RunTerminal(session, kTerminalInterface, 0, RecordSetup));
  // 30 s for ">" and one probe of the contact; no 2 s waits for CR and LF.
  EXPECT_TRUE(console.Showed("Unable to restore remote control mode"));
  EXPECT_FALSE(console.Showed("Programmer timeout"));
  EXPECT_EQ(session.run.helpItem, 510);
  EXPECT_EQ(session.run.programmerContacted, kFalse);
}

TEST_F(TerminalFixture, ASetUpThatFailsStopsBeforeTheTerminal) {
  // The contact comes first and succeeds. Nothing may follow its "U\r", neither the ESC nor the
  // start text.
  peer.Reply("U\r", ">\r\n");
  EXPECT_FALSE(RunTerminal(session, kTerminalInterface, 0, RefuseSetup));
  EXPECT_FALSE(console.Showed("Press Alt-F1"));
  EXPECT_EQ(WrittenAfter("U\r"), "");
}

TEST_F(TerminalFixture, FrontPanelCancelledLeavesEverythingAsItWas) {
  UseType(40);
  // All three fields get values of their own, because a session that does run replaces them, as
  // the next test shows.
  session.run.statusSumcheck = "1234";
  session.run.statusDataSource = "FILE";
  session.run.currentTaskName = "JOB";
  peer.Reply("U\r", ">\r\n");
  console.KeyAt(0.5, keys::kEsc);  // after the contact, which takes the keys it finds
  EXPECT_FALSE(RunTerminal(session, kTerminalFrontPanel, 0, RecordSetup));
  EXPECT_TRUE(console.Showed("Select TERMINAL CONTROL from the programmer front panel"));
  EXPECT_FALSE(console.Showed("Press Alt-F1"));
  EXPECT_EQ(session.run.statusSumcheck, "1234");
  EXPECT_EQ(session.run.statusDataSource, "FILE");
  EXPECT_EQ(session.run.currentTaskName, "JOB");
}

TEST_F(TerminalFixture, FrontPanelSendsOnlyItsStartTextAndAsksForComputerControlAfter) {
  UseType(40);
  session.run.statusSumcheck = "1234";
  session.run.currentTaskName = "JOB";
  peer.Reply("U\r", ">\r\n");
  peer.Reply("?\r", "RAM EDITOR\r\n");
  console.KeyAt(0.5, keys::kEnter);  // OK on the front-panel dialog
  console.KeyAt(1.5, keys::kAltF1);  // kind 3 does not hold it
  console.KeyAt(2.5, keys::kEnter);
  EXPECT_TRUE(RunTerminal(session, kTerminalFrontPanel, 0, RecordSetup));
  EXPECT_LT(clock.now, 3);
  // This kind sends no end text and makes no new contact, so the start text is the last thing
  // written.
  EXPECT_EQ(WrittenAfter("U\r"), "\r?\r");
  EXPECT_TRUE(console.Showed("RAM EDITOR"));
  EXPECT_TRUE(console.Showed("Select COMPUTER CONTROL from the programmer front panel"));
  // A session that ran makes the old sumcheck and data source unknown and clears the task name.
  EXPECT_EQ(session.run.statusSumcheck, "?");
  EXPECT_EQ(session.run.statusDataSource, "?");
  EXPECT_EQ(session.run.currentTaskName, "");
}

TEST_F(TerminalFixture, BellRingsTheTerminalAndLineErrorsStaySilent) {
  peer.Send("\a", {.delay = 0.2});
  peer.ParityError();
  console.KeyAt(1, keys::kAltF1);
  EXPECT_TRUE(RunTerminal(session, kTerminalPlain, kTerminalOnProgrammerPort, nullptr));
  EXPECT_EQ(console.bells, 1);
  EXPECT_FALSE(console.Showed("parity"));
}

TEST_F(TerminalFixture, AFloodOfBytesIsShownEveryFewMillisecondsNotPerByte) {
  std::string flood;
  // The flood is 1890 bytes in 40 chunks, 1 ms apart. Fewer than 40 presents means less than one
  // per chunk, yet the last line must still be seen.
  for (int i = 0; i < 200; ++i) flood += "line " + std::to_string(i) + "\r\n";
  peer.Send(flood, {.delay = 0.1, .chunks = 40, .spacing = 0.001});
  console.KeyAt(1, keys::kAltF1);
  EXPECT_TRUE(RunTerminal(session, kTerminalPlain, kTerminalOnProgrammerPort, nullptr));
  EXPECT_LT(console.presents, 40);
  EXPECT_TRUE(console.Showed("line 199"));
}

}  // namespace
