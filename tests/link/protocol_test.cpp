// Command exchanges against a scripted programmer on the fake clock: prompts, joined lines,
// retries, the error inquiry, timeouts, stop keys, line errors and the messages shown.
#include "link/protocol.h"

#include <gtest/gtest.h>

#include <memory>

#include "link/error_file.h"
#include "link/serial_kit.h"
#include "link/serial_ports.h"
#include "screen/busy_indicator.h"
#include "screen/window_stack.h"
#include "session/session.h"
#include "session/startup_tables.h"
#include "shell/startup_tables.h"
#include "support/fake_console.h"
#include "support/fake_serial_device.h"
#include "support/screen_dump.h"

namespace {

// Presses Esc while the exchange waits for the n-th time.
class EscWhileWaiting : public FakeConsole {
 public:
  using FakeConsole::FakeConsole;
  void WaitForInput(double maxSeconds, std::span<const int> fds) override {
    if (++waits == escAtWait) {
      PushKey(27);
      return;
    }
    FakeConsole::WaitForInput(maxSeconds, fds);
  }
  int waits = 0;
  int escAtWait = -1;
};

// A device whose answer shows only from the k-th read after each write: the bytes arrive
// between any two looks at the line, as a real line's bytes may at any moment (here the kit
// may count the waiting bytes, then take the answer in while checking the line status).
class LateReads : public SerialDevice {
 public:
  LateReads(std::unique_ptr<SerialDevice> inner, int k) : inner_(std::move(inner)), k_(k) {}
  SerialOpenResult Open(const std::string& path, const SerialLineSettings& s) override {
    return inner_->Open(path, s);
  }
  bool Configure(const SerialLineSettings& s) override { return inner_->Configure(s); }
  long Read(std::span<uint8_t> out) override { return ++reads_ >= k_ ? inner_->Read(out) : 0; }
  long Write(std::span<const uint8_t> bytes) override {
    reads_ = 0;
    return inner_->Write(bytes);
  }
  bool WaitWritable(double maxSeconds) override { return inner_->WaitWritable(maxSeconds); }
  bool WaitOutputBelow(size_t bytes, double maxSeconds) override {
    return inner_->WaitOutputBelow(bytes, maxSeconds);
  }
  void Discard(bool receive, bool transmit) override { inner_->Discard(receive, transmit); }
  bool SetBreak(bool on) override { return inner_->SetBreak(on); }
  int ModemStatus() override { return inner_->ModemStatus(); }
  SerialLineCounts LineCounts() override { return inner_->LineCounts(); }
  int PollFd() const override { return inner_->PollFd(); }
  void Close() override { inner_->Close(); }

 private:
  std::unique_ptr<SerialDevice> inner_;
  int k_;
  int reads_ = 0;
};

constexpr char kErrorSection[] =
    "~Omnix\r\n"
    "21 0512 05 Device failed to program\r\n"
    "\r\n";

struct ProtocolFixture : ::testing::Test {
  void SetUp() override {
    BuildStartupTables(session);
    peer.Attach(session.link);
    ASSERT_NE(KitInitialise(session.link, true, false) & 1, 0);
    ASSERT_EQ(KitOpen(session.link, 1, 9600, 1, kParityNone, 8), kKitOk);
    session.run.programmerPortHandle = 1;
    session.run.programmerContacted = kTrue;
    session.run.errorFileStatus = -1;
    ASSERT_EQ(ParseErrorSection(kErrorSection, "Omnix", session.protocol.errorTable).parsedLines,
              1);
  }
  // The two lines of the failure message.
  std::pair<std::string, std::string> MessageLines() const {
    const std::string& m = session.run.pendingMessage;
    std::size_t cr = m.find('\r');
    if (cr == std::string::npos) return {m, ""};
    return {m.substr(0, cr), m.substr(cr + 1)};
  }

  FakeClock clock;
  EscWhileWaiting console{clock};
  Session session{clock, console};
  FakeSerialPeer peer{&clock};
};

TEST_F(ProtocolFixture, DataFollowedByPromptIsTheResponse) {
  peer.Reply("R\r", "1A2B3C4D>\r\n", {.delay = 0.5});
  ExchangeResult r = SendInquiry(session, "R", 2, "RESPOND DEVICE");
  EXPECT_EQ(r.error, kExchangeOk);
  EXPECT_EQ(r.response, "1A2B3C4D>");
  EXPECT_EQ(peer.written, "R\r");
  EXPECT_EQ(session.run.pendingMessage, "");
}

TEST_F(ProtocolFixture, JoinedDataLinesAndSplitArrival) {
  peer.Reply("/\r", "21F\r\n>\r\n", {.delay = 0.1, .chunks = 4, .spacing = 0.1});
  ExchangeResult r = SendInquiry(session, "/", 2, "SOCKET STATUS INQUIRY");
  EXPECT_EQ(r.error, kExchangeOk);
  EXPECT_EQ(r.response, "21F>");
}

// "1234" and then a line "F" is one data line "1234F", not the failure prompt: no inquiry,
// and the exchange waits on to its timeout.
TEST_F(ProtocolFixture, DataLineThenFIsNotAFailurePrompt) {
  peer.Reply("140]\r", "1234\r\nF\r\n");
  ExchangeResult r = SendInquiry(session, "140]", 2, "DEVICE INQUIRY");
  EXPECT_EQ(r.error, kExchangeTimeout);
  EXPECT_EQ(peer.written, "140]\r");
  EXPECT_GE(clock.now, 2.0);
}

TEST_F(ProtocolFixture, FailurePromptAsksForTheErrorCodeAndShowsItsText) {
  peer.Reply("P\r", "F\r\n");
  peer.Reply("X\r", "21>\r\n");
  int error = SendCommand(session, "P", 2, "PROGRAM COMMAND");
  EXPECT_EQ(error, kExchangeProgrammerError);
  EXPECT_EQ(peer.written, "P\rX\r");
  EXPECT_EQ(session.protocol.lastProgrammerError, 33);
  EXPECT_EQ(session.run.helpItem, 512);
  EXPECT_EQ(MessageLines().first, "Device failed to program ...");
  EXPECT_EQ(MessageLines().second, "... while sending PROGRAM COMMAND to programmer");
}

TEST_F(ProtocolFixture, UnknownErrorCodeNamesTheTwoCharacters) {
  peer.Reply("B\r", "F\r\n");
  peer.Reply("X\r", "3A>\r\n");
  EXPECT_EQ(SendCommand(session, "B", 2, "BLANK CHECK COMMAND"), kExchangeProgrammerError);
  EXPECT_EQ(session.protocol.lastProgrammerError, 0x3A);
  EXPECT_EQ(session.run.helpItem, 502);
  EXPECT_EQ(MessageLines().first, "Unknown Error Response (3A) ...");
}

TEST_F(ProtocolFixture, OperationReturnsTheFailurePromptWithoutInquiry) {
  peer.Reply("V\r", "F\r\n");
  ExchangeResult r = SendOperation(session, "V", 3600, "VERIFY COMMAND");
  EXPECT_EQ(r.error, kExchangeOk);
  EXPECT_EQ(r.response, "F");
  EXPECT_EQ(peer.written, "V\r");
  EXPECT_EQ(session.run.pendingMessage, "");
}

TEST_F(ProtocolFixture, ThreeQuestionMarksGiveUnrecognisedNamingTheType) {
  peer.Reply("E\r", "?\r\n", {.repeat = true});
  int error = SendCommand(session, "E", 2, "BULK ERASE ON/OFF");
  EXPECT_EQ(error, kExchangeUnrecognised);
  EXPECT_EQ(peer.written, "E\rE\rE\r");
  EXPECT_EQ(session.run.helpItem, 501);
  EXPECT_EQ(MessageLines().first, "Unrecognized Command (is this a Omnix?) ...");
  EXPECT_EQ(MessageLines().second, "... while sending BULK ERASE ON/OFF to programmer");
}

TEST_F(ProtocolFixture, TwoQuestionMarksThenPromptSucceed) {
  peer.Reply("E\r", "?\r\n");
  peer.Reply("E\r", "?\r\n");
  peer.Reply("E\r", ">\r\n");
  EXPECT_EQ(SendCommand(session, "E", 2, "BULK ERASE ON/OFF"), kExchangeOk);
  EXPECT_EQ(peer.written, "E\rE\rE\r");
}

TEST_F(ProtocolFixture, SilenceTimesOutWithTheTwoLineMessage) {
  EXPECT_EQ(SendCommand(session, "AMD 27C25634]", 60, "DEVICE NAME"), kExchangeTimeout);
  EXPECT_GE(clock.now, 60.0);
  EXPECT_LT(clock.now, 61.0);
  EXPECT_EQ(session.run.helpItem, 507);
  EXPECT_EQ(MessageLines().first, "Timeout ...");
  EXPECT_EQ(MessageLines().second, "... while sending DEVICE NAME to programmer");
}

// A long operation sleeps in a handful of waits, not thousands of polls.
TEST_F(ProtocolFixture, LongOperationWaitsWithoutSpinning) {
  peer.Reply("P\r", ">\r\n", {.delay = 3000});
  ExchangeResult r = SendOperation(session, "P", 3600, "PROGRAM COMMAND");
  EXPECT_EQ(r.error, kExchangeOk);
  EXPECT_LT(console.waits, 10);
}

// Mouse events nobody reads must not end every wait at once.
TEST_F(ProtocolFixture, MouseEventsDuringAWaitDoNotKeepItAwake) {
  console.MouseAt(0, 10, 10);
  console.MouseAt(0, 11, 10);
  ExchangeResult r = SendOperation(session, "P", 3600, "PROGRAM COMMAND");
  EXPECT_EQ(r.error, kExchangeTimeout);
  EXPECT_LT(console.waits, 10);
}

TEST_F(ProtocolFixture, BusyIndicatorTurnsWhileWaiting) {
  SetBusyIndicator(session, 5, 5, 7);
  EXPECT_EQ(SendCommand(session, "P", 1, "PROGRAM COMMAND"), kExchangeTimeout);
  EXPECT_GE(console.waits, 9);  // woken every 0.1 s to turn it
  EXPECT_NE(session.cells.At(5, 5).ch, ' ');
}

TEST_F(ProtocolFixture, EscWhileWaitingSendsBreakAndCancels) {
  console.escAtWait = 1;
  peer.Reply("P\r", "F\r\n", {.delay = 100});
  int error = SendCommand(session, "P", 3600, "PROGRAM COMMAND");
  EXPECT_EQ(error, kExchangeStopped);
  ASSERT_EQ(peer.breaks.size(), 2u);
  EXPECT_TRUE(peer.breaks[0]);
  EXPECT_FALSE(peer.breaks[1]);
  EXPECT_EQ(session.run.helpItem, 500);
  EXPECT_EQ(MessageLines().first, "Operation Cancelled ...");
  EXPECT_EQ(peer.written, "P\r");  // no error inquiry
}

// A frozen programmer: Esc is answered on the status line at once, although the break and
// the wait for the programmer's line take 2.4 s, and the only box is the cancel message.
TEST_F(ProtocolFixture, EscIsAnsweredAtOnceAndAFrozenProgrammerGivesOneBox) {
  OpenWindow(session, 1, 1, 80, 24, 0, 7, 1);  // boxes are drawn, so each one shows
  console.escAtWait = 1;  // nothing scripted: the programmer never answers, not even the break
  double acknowledgedAt = -1;
  bool timeoutShown = false;
  bool cancelShown = false;
  console.onPresent = [&](const CellScreen& screen) {
    const std::string text = ScreenPicture(screen);
    if (acknowledgedAt < 0 &&
        ScreenRow(screen, 25).find("Cancelling operation...") != std::string::npos)
      acknowledgedAt = clock.now;
    timeoutShown |= text.find("Programmer timeout") != std::string::npos;
    cancelShown |= text.find("Operation Cancelled") != std::string::npos;
  };
  const double escAt = clock.now;  // the first wait comes before the clock moves
  EXPECT_EQ(SendCommand(session, "P", 3600, "PROGRAM COMMAND"), kExchangeStopped);
  ASSERT_GE(acknowledgedAt, 0) << "the Esc was never acknowledged";
  EXPECT_LT(acknowledgedAt - escAt, 0.1);
  EXPECT_GE(clock.now - escAt, 2.0);  // the break and the wait for the line still happened
  EXPECT_FALSE(timeoutShown);
  EXPECT_TRUE(cancelShown);
}

TEST_F(ProtocolFixture, EscBeforeContactSendsNoBreak) {
  session.run.programmerContacted = kFalse;
  console.escAtWait = 1;
  ExchangeResult r = ExchangeCommand(session, 1, "U", true, 0.25, true);
  EXPECT_EQ(r.error, kExchangeStopped);
  EXPECT_TRUE(peer.breaks.empty());
}

TEST_F(ProtocolFixture, LineErrorsAndAVanishedDeviceGiveError9) {
  peer.Reply("R\r", "12");
  peer.Reply("R\r", "", {.delay = 0.1});
  peer.ParityError();
  ExchangeResult r = ExchangeCommand(session, 1, "R", true, 2, true);
  EXPECT_EQ(r.error, kExchangeLineError);

  peer.Vanish();
  session.run.pendingMessage.clear();
  EXPECT_EQ(SendCommand(session, "R", 3600, "RESPOND DEVICE"), kExchangeLineError);
  EXPECT_LT(clock.now, 10.0);  // no waiting out the timeout
  EXPECT_NE(MessageLines().second, "");
}

TEST_F(ProtocolFixture, StaleAnswerIsFlushedBeforeSending) {
  peer.Send(">\r\n");
  clock.Advance(0.01);
  peer.Reply("R\r", "00FF/8>\r\n");
  ExchangeResult r = SendInquiry(session, "R", 2, "RESPOND DEVICE");
  EXPECT_EQ(r.response, "00FF/8>");
}

TEST_F(ProtocolFixture, CommandListStopsAtTheFirstError) {
  peer.Reply("A]\r", ">\r\n");
  peer.Reply("B]\r", "?\r\n", {.repeat = true});
  std::vector<std::string> commands{"A]", "B]", "C]"};
  std::vector<std::string_view> names{"FIRST", "SECOND", "THIRD"};
  EXPECT_EQ(SendCommandList(session, commands, names), kExchangeUnrecognised);
  EXPECT_EQ(peer.written.find("C]"), std::string::npos);
  EXPECT_NE(session.run.pendingMessage.find("SECOND"), std::string::npos);
}

TEST_F(ProtocolFixture, SimulationAnswersWithoutTraffic) {
  session.run.simulationMode = kTrue;
  session.capabilities.sumcheckCommand = "2F]";
  session.capabilities.sumcheckDigitCount = 8;
  session.options.sumcheckDigits = 6;
  ExchangeResult r = SendInquiry(session, "R", 2, "RESPOND DEVICE");
  EXPECT_EQ(r.response, ">");
  EXPECT_EQ(ExchangeCommand(session, 1, "012F]", true, 60, true).response, "000000");
  std::string code = ExchangeCommand(session, 1, "X", true, 2, true).response;
  EXPECT_EQ(code, "21");  // the only entry with a category
  EXPECT_EQ(peer.written, "");

  // During processing some operations fail and the inquiry names the categorised code.
  session.run.deviceCount = 5;
  int failures = 0;
  for (int i = 0; i < 200; ++i) {
    ExchangeResult op = SendOperation(session, "P", 3600, "PROGRAM COMMAND");
    EXPECT_EQ(op.error, kExchangeOk);
    if (op.response == "F") ++failures;
  }
  EXPECT_GT(failures, 0);
  EXPECT_LT(failures, 60);

  // A simulated failure of a plain command goes through the simulated error inquiry.
  int error = kExchangeOk;
  for (int i = 0; i < 200 && error == kExchangeOk; ++i) {
    error = SendCommand(session, "022A]", 2, "BLANK CHECK ENABLE");
  }
  EXPECT_EQ(error, kExchangeProgrammerError);
  EXPECT_EQ(session.protocol.lastProgrammerError, 0x21);
  EXPECT_EQ(session.run.pendingMessage,
            "Device failed to program ...\r... while sending BLANK CHECK ENABLE to programmer");
  EXPECT_EQ(peer.written, "");
}

// Counts the sleeps begun while the kit's receive buffer of COM1 held bytes nobody had read.
class RingWatchingConsole : public FakeConsole {
 public:
  using FakeConsole::FakeConsole;
  void WaitForInput(double maxSeconds, std::span<const int> fds) override {
    if (link && !link->ports[0].receive.Empty()) ++sleptWithBytesInHand;
    FakeConsole::WaitForInput(maxSeconds, fds);
  }
  const LinkState* link = nullptr;
  int sleptWithBytesInHand = 0;
};

// Bytes the kit takes in while checking the line are read before the exchange sleeps again:
// the sleep watches the device, which no longer holds them.
TEST(ProtocolArrival, BytesTakenInWhileCheckingTheLineAreReadBeforeSleeping) {
  for (int k = 1; k <= 6; ++k) {
    SCOPED_TRACE(k);
    FakeClock clock;
    RingWatchingConsole console{clock};
    Session session{clock, console};
    console.link = &session.link;
    FakeSerialPeer peer{&clock};
    BuildStartupTables(session);
    peer.Attach(session.link);
    auto makePeerDevice = session.link.makeDevice;
    session.link.makeDevice = [makePeerDevice, k](const std::string& path) {
      return std::make_unique<LateReads>(makePeerDevice(path), k);
    };
    ASSERT_NE(KitInitialise(session.link, true, false) & 1, 0);
    ASSERT_EQ(KitOpen(session.link, 1, 9600, 1, kParityNone, 8), kKitOk);
    session.run.programmerPortHandle = 1;
    session.run.programmerContacted = kTrue;
    for (int i = 0; i < 3; ++i) {
      peer.Reply("R\r", "7FFF/8>\r\n");
      ExchangeResult r = SendInquiry(session, "R", 2, "RESPOND DEVICE");
      EXPECT_EQ(r.error, kExchangeOk);
      EXPECT_EQ(r.response, "7FFF/8>");
    }
    // The line reader has the same gap between counting and sleeping.
    peer.Reply("?\r", "first\r\n");
    ASSERT_EQ(SendPortText(session, 1, "?\r", false), 0);
    std::string line;
    EXPECT_EQ(ReceiveLine(session, 1, line), 0);
    EXPECT_EQ(line, "first");
    EXPECT_EQ(console.sleptWithBytesInHand, 0);
  }
}

}  // namespace
