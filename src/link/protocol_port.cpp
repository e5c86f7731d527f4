// Port operations of the command exchange, over the serial kit.
#include "link/protocol_port.h"

#include "link/protocol_keys.h"
#include "link/serial_kit.h"
#include "screen/boxes.h"
#include "shell/session.h"

namespace {

constexpr double kBreakSeconds = 0.37;
constexpr double kTransmitWaitSlice = 0.05;

struct LineErrorText {
  int bit;
  int16_t helpItem;
  const char* text;
};
constexpr LineErrorText kLineErrors[] = {
    {kLineOverrun, 562, "Serial port overrun error"},
    {kLineParity, 563, "Serial port parity error"},
    {kLineFraming, 564, "Serial port framing error"},
};

void ShowLineError(Session& session, const std::string& text) {
  session.run.ioErrorText = text;
  if (session.run.ioErrorsQuiet == kFalse) ErrorBox(session, text);
}

// 0, or -1 when the line reported an error since the last check.
int CheckLine(Session& session, int port) {
  if (session.run.simulationMode != kFalse) return 0;
  int status = 0;
  if (KitLineStatus(session.link, port, status) != kKitOk) {
    session.run.ioErrorText = "Serial port error";
    return -1;
  }
  if (session.run.ioErrorsQuiet != kFalse) return 0;
  for (const LineErrorText& e : kLineErrors) {
    if (status & e.bit) {
      session.run.helpItem = e.helpItem;
      ShowLineError(session, e.text);
      return -1;
    }
  }
  if (KitReceiveState(session.link, port) == kReceiveOverflowed) {
    ShowLineError(session, "Receive buffer overflow");
    return -1;
  }
  return 0;
}

void Sleep(Session& session, double seconds) {
  double until = session.clock.MonotonicSeconds() + seconds;
  while (session.clock.MonotonicSeconds() < until) {
    session.console.WaitForInput(until - session.clock.MonotonicSeconds(), {});
  }
}

}  // namespace

int ExchangePortSend(Session& session, int port, std::string_view text) {
  if (port < 1 || port > 2 || !session.link.ports[static_cast<std::size_t>(port - 1)].open) {
    return -1;
  }
  while (KitCounts(session.link, port).transmitFree <= static_cast<int>(text.size())) {
    PollKeyboard(session);
    if (session.protocol.stopKeyPressed != kFalse) return CheckLine(session, port);
    session.console.WaitForInput(kTransmitWaitSlice, {});
  }
  int written = KitWrite(session.link, port, text);
  int line = CheckLine(session, port);
  return written == kKitOk ? line : -1;
}

int ExchangePortReceive(Session& session, int port, std::string& out) {
  int waiting = KitCounts(session.link, port).waiting;
  int read = waiting > 0 ? KitRead(session.link, port, out, waiting) : kKitOk;
  int line = CheckLine(session, port);
  return read == kKitOk || read == kKitNotOpen ? line : -1;
}

void ExchangePortBreak(Session& session) {
  int port = session.run.programmerPortHandle;
  if (KitBreak(session.link, port, true) != kKitOk) return;
  Sleep(session, kBreakSeconds);
  [[maybe_unused]] int off = KitBreak(session.link, port, false);
}

int ExchangePortWaitFor(Session& session, int port, char character, double seconds) {
  double deadline = session.clock.MonotonicSeconds() + seconds;
  for (;;) {
    KitByte b = KitReadByte(session.link, port);
    if (b.taken && b.byte == static_cast<uint8_t>(character)) return 0;
    if (b.taken) continue;
    double left = deadline - session.clock.MonotonicSeconds();
    if (left <= 0) {
      if (session.run.ioErrorsQuiet == kFalse) {
        session.run.helpItem = 507;
        ErrorBox(session, "Programmer timeout");
      }
      return 1;
    }
    std::vector<int> fds = KitWaitFds(session.link);
    session.console.WaitForInput(left, fds);
  }
}
