// The serial port service on a scripted peer: settings strings, opening, messages, sending,
// line errors, break, drain, character waits and lines.
#include "link/serial_ports.h"

#include <gtest/gtest.h>

#include "link/serial_kit.h"
#include "support/fake_serial_device.h"
#include "support/test_session.h"

namespace {

TEST(PortSettingsText, ParseTable) {
  struct Row {
    const char* text;
    int port, baud, parity, dataBits, stopBits;
  } rows[] = {
      {"COM1: 9600,N,8,1", 1, 9600, kParityNone, 8, 1},
      {"COM2:38400,E,7,2", 2, 38, kParityEven, 7, 2},
      {"COM2:57600,O,8,1", 2, 57, kParityOdd, 8, 1},
      {"COM1:19200,M,8,2", 1, 19200, kParityMark, 8, 2},
      {"COM1:  300,S,7,1", 1, 300, kParitySpace, 7, 1},
      {"COM1:  110,e,8,1", 1, 110, kParityEven, 8, 1},
      {"None: 9600,N,8,1", 2, 9600, kParityNone, 8, 1},
      {"COM1: 9600,X,8,1", 1, 9600, -1, 8, 1},
      {"COM1: 96", 1, 96, -1, 0, 0},  // a cut string parses to settings the kit refuses
      {"", 2, 0, -1, 0, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text);
    PortSettings p = ParsePortSettings(r.text);
    EXPECT_EQ(p.port, r.port);
    EXPECT_EQ(p.baud, r.baud);
    EXPECT_EQ(p.parity, r.parity);
    EXPECT_EQ(p.dataBits, r.dataBits);
    EXPECT_EQ(p.stopBits, r.stopBits);
  }
}

TEST(PortSettingsText, BuildTable) {
  EXPECT_EQ(BuildPortSettings("COM1", 9600, 'N', 8, 1), "COM1: 9600,N,8,1");
  EXPECT_EQ(BuildPortSettings("COM2", 38400, 'E', 7, 2), "COM2:38400,E,7,2");
  EXPECT_EQ(BuildPortSettings("None", 300, 'S', 8, 1), "None:  300,S,8,1");
  EXPECT_EQ(BuildPortSettings("COM1", 110, 'M', 8, 2), "COM1:  110,M,8,2");
  EXPECT_EQ(BuildPortSettings("COM1", 115200, 'N', 8, 1), "");
  for (const char* text : {"COM1: 9600,N,8,1", "COM2:19200,O,7,2", "COM1: 1200,E,8,1"}) {
    std::string s = text;
    EXPECT_EQ(BuildPortSettings(s.substr(0, 4), std::stoi(s.substr(5, 5)), s[11], s[13] - '0',
                                s[15] - '0'),
              s);
  }
}

TEST(PortOpenFailure, SaysWhatTheUserCanDo) {
  const std::string settings = "COM1: 9600,N,8,1";
  std::string busy = PortOpenFailureText(settings, "/dev/ttyS0", {SerialOpenError::kBusy, 11, {}});
  EXPECT_EQ(busy.rfind("Unable to open portCOM1: 9600,N,8,1\r", 0), 0u);
  EXPECT_NE(busy.find("/dev/ttyS0 is in use by another program"), std::string::npos);
  std::string denied =
      PortOpenFailureText(settings, "/dev/ttyUSB0", {SerialOpenError::kPermission, 13, "uucp"});
  EXPECT_NE(denied.find("/dev/ttyUSB0"), std::string::npos);
  EXPECT_NE(denied.find("group uucp"), std::string::npos);
  std::string unknownGroup =
      PortOpenFailureText(settings, "/dev/ttyS0", {SerialOpenError::kPermission, 13, ""});
  EXPECT_NE(unknownGroup.find("group dialout"), std::string::npos);
  for (SerialOpenError e : {SerialOpenError::kNotFound, SerialOpenError::kNotTty,
                            SerialOpenError::kBadSettings, SerialOpenError::kOther}) {
    std::string text = PortOpenFailureText(settings, "/dev/ttyS0", {e, 5, {}});
    EXPECT_EQ(text.rfind("Unable to open portCOM1: 9600,N,8,1", 0), 0u);
    EXPECT_NE(text.find("/dev/ttyS0"), std::string::npos);
    size_t widest = 0;
    for (size_t from = 0, to; from <= text.size(); from = to + 1) {
      to = text.find('\r', from);
      if (to == std::string::npos) to = text.size();
      widest = std::max(widest, to - from);
    }
    EXPECT_LE(widest, 70u);  // a message box line
  }
}

struct PortFixture : ::testing::Test {
  void SetUp() override {
    session.link.portPaths = {"/dev/ttyS0", "/dev/ttyS1"};
    peer.Attach(session.link);
  }
  int Open(const std::string& settings, int kind = kPortKindProgrammer) {
    InitSerialPorts(session);
    return OpenSerialPort(session, kind, settings);
  }
  TestSession t;
  Session& session = t.session;
  FakeSerialPeer peer{&t.clock};
};

TEST_F(PortFixture, NoneIsNotEnabledAndTouchesNoPort) {
  session.options.programmerPortSettings = "None: 9600,N,8,1";
  EXPECT_EQ(Open("None: 9600,N,8,1"), 1);
  EXPECT_EQ(session.run.pendingMessage,
            "Programmer Port not enabled\r\rSee Programmer Port option in Options menu~0593");
  EXPECT_EQ(peer.opens, 0);
  EXPECT_TRUE(peer.openedPaths.empty());
  EXPECT_EQ(OpenSerialPort(session, kPortKindHost, "None: 9600,N,8,1"), 1);
  EXPECT_EQ(session.run.pendingMessage.substr(0, 22), "Host Port not enabled\r");
}

TEST_F(PortFixture, OpensThePortTheSettingsName) {
  session.options.programmerPortSettings = "COM2:38400,E,7,2";
  ASSERT_EQ(Open(session.options.programmerPortSettings), 0);
  EXPECT_EQ(session.run.programmerPortHandle, 2);
  EXPECT_EQ(peer.openedPaths.back(), "/dev/ttyS1");
  EXPECT_EQ(peer.configured.back(), (SerialLineSettings{38400, 'E', 7, 2}));
  EXPECT_EQ(session.link.ports[1].receive.Capacity(), 1024u);
  EXPECT_EQ(session.link.ports[1].transmit.Capacity(), 300u);
  EXPECT_EQ(session.run.pendingMessage, "");
}

TEST_F(PortFixture, HostPortGetsItsOwnHandle) {
  session.options.hostPortSettings = "COM2: 2400,N,8,1";
  ASSERT_EQ(Open("COM1: 9600,N,8,1"), 0);
  ASSERT_EQ(OpenSerialPort(session, kPortKindHost, session.options.hostPortSettings), 0);
  EXPECT_EQ(session.run.programmerPortHandle, 1);
  EXPECT_EQ(session.run.hostPortHandle, 2);
}

TEST_F(PortFixture, InitServesOnlyThePortsTheSettingsName) {
  session.options.hostPortSettings = "None: 9600,N,8,1";
  InitSerialPorts(session);
  EXPECT_TRUE(session.link.served[0]);
  EXPECT_FALSE(session.link.served[1]);
  session.run.programmerContacted = kTrue;
  peer.presentPaths = {"/dev/ttyS1"};
  session.options.hostPortSettings = "COM2: 9600,N,8,1";
  InitSerialPorts(session);
  EXPECT_FALSE(session.link.served[0]);  // named, but no such device
  EXPECT_TRUE(session.link.served[1]);
  EXPECT_EQ(session.run.programmerContacted, kFalse);
}

TEST_F(PortFixture, MissingDeviceIsNotInstalled) {
  peer.presentPaths = {"/dev/ttyS0"};
  session.run.programmerPortHandle = 1;
  EXPECT_EQ(Open("COM2: 9600,N,8,1"), 1);
  EXPECT_EQ(session.run.pendingMessage.substr(0, 35), "Port COM2 not installed in system\r\r");
  EXPECT_NE(session.run.pendingMessage.find("/dev/ttyS1"), std::string::npos);
  EXPECT_EQ(session.run.pendingMessage.substr(session.run.pendingMessage.size() - 5), "~0594");
  EXPECT_EQ(session.run.programmerPortHandle, 1);
}

TEST_F(PortFixture, FailedOpenNamesTheReasonAndKeepsTheOldHandle) {
  session.run.programmerPortHandle = 2;
  peer.openResult = {SerialOpenError::kBusy, 11, {}};
  EXPECT_LT(Open("COM1: 9600,N,8,1"), 0);
  EXPECT_EQ(session.run.pendingMessage.rfind("Unable to open portCOM1: 9600,N,8,1", 0), 0u);
  EXPECT_NE(session.run.pendingMessage.find("in use by another program"), std::string::npos);
  EXPECT_EQ(session.run.pendingMessage.substr(session.run.pendingMessage.size() - 5), "~9999");
  EXPECT_EQ(session.run.programmerPortHandle, 2);
  peer.openResult = {};
  EXPECT_LT(Open("COM1:14400,N,8,1"), 0);  // a rate the kit does not offer
  EXPECT_NE(session.run.pendingMessage.find("does not take these settings"), std::string::npos);
}

TEST_F(PortFixture, SimulationModeDoesNothing) {
  session.run.simulationMode = kTrue;
  EXPECT_EQ(Open("COM1: 9600,N,8,1"), 0);
  EXPECT_EQ(SendPortText(session, 1, "B\r", false), 0);
  SendBreak(session);
  std::string line;
  EXPECT_EQ(ReceiveLine(session, 1, line), 0);
  EXPECT_EQ(WaitForCharacter(session, 1, '>', 5), 0);
  EXPECT_EQ(peer.opens, 0);
  EXPECT_EQ(peer.written, "");
  EXPECT_TRUE(peer.breaks.empty());
  EXPECT_EQ(session.run.pendingMessage, "");
}

struct OpenPortFixture : PortFixture {
  void SetUp() override {
    PortFixture::SetUp();
    ASSERT_EQ(OpenFakeProgrammerPort(session, peer), 0);
    port = session.run.programmerPortHandle;
  }
  int port = 0;
};

TEST_F(OpenPortFixture, SendsTextAndSkipsWhenAsked) {
  EXPECT_EQ(SendPortText(session, port, "022A]", false), 0);
  EXPECT_EQ(SendPortText(session, port, "\r", false), 0);
  EXPECT_EQ(SendPortText(session, port, "ignored", true), 0);
  EXPECT_EQ(peer.written, "022A]\r");
}

TEST_F(OpenPortFixture, SendWaitsForRoomAndSendsLongTextInPieces) {
  peer.writeLimit = 40;  // the line takes 40 bytes per look
  std::string text(1000, 'd');
  EXPECT_EQ(SendPortText(session, port, text, false), 0);
  for (int i = 0; i < 20; ++i) KitPoll(session.link, port);
  EXPECT_EQ(peer.written, text);
}

TEST_F(OpenPortFixture, SendStopsWaitingOnAStopKey) {
  peer.writeLimit = 0;  // the other end never takes anything
  t.console.Keys({27});
  (void)SendPortText(session, port, std::string(290, 'a'), false);
  (void)SendPortText(session, port, std::string(100, 'b'), false);
  EXPECT_EQ(session.protocol.stopKeyPressed, kTrue);
  EXPECT_FALSE(t.console.ranDry);
}

TEST_F(OpenPortFixture, LineErrorsAreReportedInOrderWithTheirHelpItems) {
  struct Row {
    void (FakeSerialPeer::*raise)();
    const char* message;
  } rows[] = {
      {&FakeSerialPeer::Overrun, "Serial port overrun error~0562"},
      {&FakeSerialPeer::ParityError, "Serial port parity error~0563"},
      {&FakeSerialPeer::FramingError, "Serial port framing error~0564"},
      {&FakeSerialPeer::SystemQueueOverrun, "Receive buffer overflow"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.message);
    (peer.*r.raise)();
    EXPECT_EQ(CheckPortErrors(session, port), -1);
    EXPECT_EQ(session.run.pendingMessage, r.message);
    session.run.pendingMessage.clear();
    EXPECT_EQ(CheckPortErrors(session, port), 0);  // reported once
  }
  peer.ParityError();
  peer.FramingError();
  EXPECT_EQ(CheckPortErrors(session, port), -1);
  EXPECT_EQ(session.run.pendingMessage, "Serial port parity error~0563");
}

TEST_F(OpenPortFixture, APortNeverOpenedIsAnErrorWithoutAMessage) {
  EXPECT_EQ(CheckPortErrors(session, 2), -1);
  EXPECT_EQ(CheckPortErrors(session, 0), -1);
  EXPECT_EQ(session.run.ioErrorText, "Serial port not open");
  EXPECT_EQ(session.run.pendingMessage, "");
}

TEST_F(OpenPortFixture, QuietErrorsAreNotShown) {
  session.run.ioErrorsQuiet = kTrue;
  peer.Overrun();
  EXPECT_EQ(CheckPortErrors(session, port), 0);
  EXPECT_EQ(session.run.pendingMessage, "");
}

TEST_F(OpenPortFixture, ReceiveTextReadsWhatIsWaiting) {
  peer.Send("12345678>\r\n");
  int waiting = PortBytesWaiting(session, port);
  EXPECT_EQ(waiting, 11);
  std::string text;
  EXPECT_EQ(ReceivePortText(session, port, waiting, text), 0);
  EXPECT_EQ(text, "12345678>\r\n");
}

TEST_F(OpenPortFixture, VanishedDeviceIsALineErrorNotAHang) {
  session.run.programmerContacted = kTrue;
  peer.Vanish();
  std::string text;
  EXPECT_EQ(ReceivePortText(session, port, 10, text), -1);
  EXPECT_EQ(SendPortText(session, port, std::string(500, 'x'), false), -1);
  std::string line;
  EXPECT_EQ(ReceiveLine(session, port, line), -1);
  EXPECT_NE(session.run.ioErrorText.find("/dev/ttyS0"), std::string::npos);
  EXPECT_EQ(WaitForCharacter(session, port, '\n', 2), 1);
  EXPECT_EQ(session.run.programmerContacted, kFalse);
  EXPECT_FALSE(t.console.ranDry);
  EXPECT_EQ(OpenSerialPort(session, kPortKindProgrammer, "COM1: 9600,N,8,1"), 0);  // replugged
  EXPECT_EQ(CheckPortErrors(session, port), 0);
}

TEST_F(OpenPortFixture, BreakLastsAboutAThirdOfASecond) {
  double start = t.clock.now;
  SendBreak(session);
  EXPECT_EQ(peer.breaks, (std::vector<bool>{true, false}));
  EXPECT_NEAR(t.clock.now - start, 0.37, 1e-9);
}

TEST_F(OpenPortFixture, BreakIsOnlyForTheProgrammerPort) {
  session.run.programmerPortHandle = 2;  // not open
  SendBreak(session);
  EXPECT_TRUE(peer.breaks.empty());
}

TEST_F(OpenPortFixture, DrainWaitsForATenthOfASecondOfSilence) {
  peer.Send("x", {.delay = 0.05, .chunks = 1});
  peer.Send("abcdef", {.delay = 0.15, .chunks = 6, .spacing = 0.08});  // last at 0.55
  DrainPort(session, port);
  EXPECT_GE(t.clock.now, 0.65 - 1e-9);
  EXPECT_LT(t.clock.now, 0.8);
  EXPECT_EQ(peer.PendingBytes(), 0u);
  EXPECT_EQ(PortBytesWaiting(session, port), 0);
}

TEST_F(OpenPortFixture, DrainOfASilentPortTakesATenth) {
  DrainPort(session, port);
  EXPECT_NEAR(t.clock.now, 0.1, 1e-9);
}

TEST_F(OpenPortFixture, WaitForCharacterDiscardsUntilItArrives) {
  peer.Send("abc>rest", {.delay = 1.0});
  EXPECT_EQ(WaitForCharacter(session, port, '>', 2), 0);
  std::string rest;
  EXPECT_EQ(ReceivePortText(session, port, 100, rest), 0);
  EXPECT_EQ(rest, "rest");
}

TEST_F(OpenPortFixture, WaitForCharacterTimesOutFromTheStartOfTheWait) {
  peer.Send("x", {.delay = 0.5, .chunks = 1, .spacing = 0});
  peer.Send("y", {.delay = 1.5});
  peer.Send(">", {.delay = 2.5});
  EXPECT_EQ(WaitForCharacter(session, port, '>', 2), 1);
  EXPECT_NEAR(t.clock.now, 2.0, 1e-9);
  EXPECT_EQ(session.run.pendingMessage, "Programmer timeout~0507");
  session.run.pendingMessage.clear();
  session.run.ioErrorsQuiet = kTrue;
  EXPECT_EQ(WaitForCharacter(session, port, 'q', 1), 1);
  EXPECT_EQ(session.run.pendingMessage, "");
}

TEST_F(OpenPortFixture, KeysTypedDuringWaitsStayInTheTypeAhead) {
  t.console.Type("ab");
  EXPECT_EQ(WaitForCharacter(session, port, '>', 1), 1);
  EXPECT_NEAR(t.clock.now, 1.0, 1e-9);
  SendBreak(session);
  DrainPort(session, port);
  EXPECT_EQ(t.console.ReadKey(), 'a');
  EXPECT_EQ(t.console.ReadKey(), 'b');
  EXPECT_EQ(session.protocol.stopKeyPressed, kFalse);
}

TEST_F(OpenPortFixture, ReceiveLineSkipsEmptyLinesAndKeepsTheRest) {
  peer.Send("OK\r\n\r\n>", {.chunks = 3});
  peer.Send("\r\nmore", {.delay = 1});
  std::string line;
  EXPECT_EQ(ReceiveLine(session, port, line), 0);
  EXPECT_EQ(line, "OK");
  EXPECT_EQ(ReceiveLine(session, port, line), 0);
  EXPECT_EQ(line, ">");
  EXPECT_EQ(session.protocol.receiveBuffer, "more");
}

TEST_F(OpenPortFixture, ReceiveLineEndsOnAStopKey) {
  peer.Send("no end");
  t.console.Keys({117 * 256});  // Ctrl-End
  std::string line;
  EXPECT_EQ(ReceiveLine(session, port, line), kReceiveStopped);
  EXPECT_EQ(line, "");
  EXPECT_EQ(session.protocol.receiveBuffer, "no end");
}

TEST_F(OpenPortFixture, ApplySettingsChangesTheLineKeepingTheBuffers) {
  peer.Send("kept");
  EXPECT_EQ(PortBytesWaiting(session, port), 4);
  EXPECT_EQ(ApplyPortSettings(session, "COM1:19200,O,7,2"), 0);
  EXPECT_EQ(peer.configured.back(), (SerialLineSettings{19200, 'O', 7, 2}));
  EXPECT_EQ(PortBytesWaiting(session, port), 4);
}

}  // namespace
