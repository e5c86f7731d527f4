// The waits of the port service and the command exchange on a line paced by XON/XOFF, whose
// system queue holds only a few milliseconds of output: every wait for an answer or for room
// must keep sending what the kit still holds, so texts longer than that queue go out whole
// and at the line's rate, and the answer to them comes.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "link/protocol.h"
#include "link/serial_kit.h"
#include "link/serial_ports.h"
#include "session/session.h"
#include "support/fake_serial_device.h"
#include "support/test_session.h"

namespace {

struct PacedPort {
  explicit PacedPort(int baudCode) {
    peer.Attach(t.session.link);
    peer.modelLine = true;
    (void)KitInitialise(t.session.link, true, false);
    opened = KitOpen(t.session.link, 1, baudCode, 1, kParityNone, 8);
    t.session.run.programmerPortHandle = 1;
    t.session.run.programmerContacted = kTrue;
    t.session.run.errorFileStatus = -1;
    KitFlowControlOn(t.session.link, 1, 20, 80, 17, 19);  // as contact leaves the port
  }
  // Seconds the line needs for these bytes at 8N1.
  double LineSeconds(size_t bytes) const {
    return static_cast<double>(bytes) * 10.0 / t.session.link.ports[0].line.baud;
  }
  TestSession t;
  FakeSerialPeer peer{&t.clock};
  int opened = -1;
};

std::string Numbered(size_t size) {
  std::string text;
  for (size_t i = 0; i < size; ++i) text += static_cast<char>('A' + i % 26);
  return text;
}

struct WaitCase {
  const char* name;
  size_t textBytes;
  // Sends the text and waits for the peer's answer, which comes once the text has arrived
  // whole; true when the answer was seen.
  std::function<bool(Session&, const std::string&)> sendAndWait;
};

const WaitCase kWaits[] = {
    {"command", 64,
     [](Session& s, const std::string& text) {
       return SendCommand(s, text, 2, "LONG COMMAND") == kExchangeOk;
     }},
    {"command as long as a RAM block write", 268,
     [](Session& s, const std::string& text) {
       return SendCommand(s, text, 2, "LONG COMMAND") == kExchangeOk;
     }},
    {"character wait", 1000,
     [](Session& s, const std::string& text) {
       return SendPortText(s, 1, text, false) == 0 && WaitForCharacter(s, 1, '>', 5) == 0;
     }},
    {"line", 400,
     [](Session& s, const std::string& text) {
       std::string line;
       return SendPortText(s, 1, text, false) == 0 && ReceiveLine(s, 1, line) == 0 && line == ">";
     }},
    {"port input wait", 700,
     [](Session& s, const std::string& text) {
       if (SendPortText(s, 1, text, false) != 0) return false;
       const double giveUp = s.clock.MonotonicSeconds() + 5;
       while (PortBytesWaiting(s, 1) == 0 && s.clock.MonotonicSeconds() < giveUp)
         WaitForPortInput(s, 0.1);
       return PortBytesWaiting(s, 1) > 0;
     }},
};

TEST(PacedWaits, TextsLongerThanTheSystemQueueGoOutWholeAtLineRateAndAreAnswered) {
  for (int baudCode : {9600, 115}) {
    for (const WaitCase& w : kWaits) {
      SCOPED_TRACE(std::string(w.name) + " at " + std::to_string(KitBaudRate(baudCode)));
      PacedPort p(baudCode);
      ASSERT_EQ(p.opened, kKitOk);
      const std::string text = Numbered(w.textBytes);
      // A text the system's queue takes whole shows nothing here.
      if (text.size() <= KitQueueLimit(p.t.session.link.ports[0].line)) continue;
      const bool command = std::string(w.name).starts_with("command");
      const std::string sent = command ? text + "\r" : text;
      p.peer.Reply(sent, ">\r\n");
      const double start = p.t.clock.now;
      EXPECT_TRUE(w.sendAndWait(p.t.session, text));
      p.peer.Transmit();
      EXPECT_EQ(p.peer.written, sent);
      // The line time and a wake or two: no wait slept while the kit held bytes back. (The
      // fake console cannot wake on the answer, so the time the wait ended says nothing.)
      EXPECT_LE(p.peer.lastByteLeftAt - start, p.LineSeconds(sent.size()) + 0.03);
      EXPECT_EQ(p.t.session.run.pendingMessage, "");
    }
  }
}

// A file load's data goes through the port service in 100-byte pieces; the programmer pauses
// us in the middle. What leaves the PC between its XOFF and its XON is what the system's queue
// held when the XOFF came.
TEST(PacedWaits, PiecesStopWithinTheQueueLimitAfterTheProgrammersXoff) {
  for (int baudCode : {9600, 115}) {
    SCOPED_TRACE(KitBaudRate(baudCode));
    PacedPort p(baudCode);
    ASSERT_EQ(p.opened, kKitOk);
    const std::string text = Numbered(4000);
    const double xoffAt = p.LineSeconds(text.size()) / 3, xonAt = xoffAt + 0.5;
    p.peer.Send("\x13", {.delay = xoffAt});
    p.peer.Send("\x11", {.delay = xonAt});
    for (size_t from = 0; from < text.size(); from += 100)
      ASSERT_EQ(SendPortText(p.t.session, 1, text.substr(from, 100), false), 0);
    while (p.t.session.link.ports[0].transmit.Size() > 0 && p.t.clock.now < 30)
      WaitForPortInput(p.t.session, 0.5);
    p.peer.Transmit();
    while (p.peer.OutputQueued() > 0) p.t.clock.Advance(0.01);
    EXPECT_EQ(p.peer.written, text);
    const long duringPause = std::count_if(p.peer.leftAt.begin(), p.peer.leftAt.end(),
                                           [&](double at) { return at > xoffAt && at < xonAt; });
    EXPECT_GT(duringPause, 0);  // the queue still held bytes when the XOFF came
    EXPECT_LE(duringPause, static_cast<long>(KitQueueLimit(p.t.session.link.ports[0].line)));
  }
}

}  // namespace
