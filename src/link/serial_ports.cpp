// The serial port service over the kit, with its messages.
#include "link/serial_ports.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "link/protocol_keys.h"
#include "link/serial_kit.h"
#include "screen/boxes.h"
#include "screen/busy_indicator.h"
#include "screen/timers.h"
#include "session/help_items.h"
#include "session/session.h"

namespace {

struct ParityRow {
  char letter;
  int code;
};
constexpr std::array<ParityRow, 5> kParityLetters{{
    {'N', kParityNone},
    {'O', kParityOdd},
    {'E', kParityEven},
    {'M', kParityMark},
    {'S', kParitySpace},
}};

// How long one wait for transmit room sleeps before looking again.
constexpr double kTransmitRoomPoll = 0.01;
// How long ReceiveLine sleeps at most between looks (it wakes on bytes and keys).
constexpr double kLinePoll = 0.5;
constexpr double kBreakSeconds = 0.37;
// The busy indicator turns at most every tenth of a second; waits step it that often.
constexpr double kIndicatorSeconds = 0.1;
// Waits of this service run on timer 1.
constexpr int kWaitTimer = 1;
constexpr double kDrainQuietSeconds = 0.1;

char Column(const std::string& text, size_t oneBased) {
  return text.size() >= oneBased ? text[oneBased - 1] : ' ';
}

int Digit(char c) {
  return std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : 0;
}

bool Simulating(const Session& session) {
  return session.run.simulationMode != kFalse;
}

// Sleeps up to the given time or until a port receives or a key comes, but only briefly while
// a paced port holds bytes to send; then sends them on, whichever port the caller looks at.
// Returns the time it meant to sleep.
double SleepOnPorts(Session& session, double seconds) {
  seconds = KitWaitSeconds(session.link, seconds);
  session.console.WaitForInput(seconds, KitWaitFds(session.link));
  for (int port = 1; port <= 2; ++port) KitPoll(session.link, port);
  return seconds;
}

// Sleeps up to the given time or until a port receives. The console's wait returns at once
// while a key waits, so waiting keys are held aside (and put back afterwards, in order) rather
// than letting the wait turn into a busy loop.
void SleepWatchingPorts(Session& session, double seconds, std::vector<int>& heldKeys) {
  const double before = session.clock.MonotonicSeconds();
  seconds = SleepOnPorts(session, seconds);
  if (session.clock.MonotonicSeconds() - before >= seconds) return;
  if (session.console.KeyWaiting()) {
    heldKeys.push_back(session.console.ReadKey());
  } else {
    (void)session.console.Mouse();  // a mouse state would wake the wait again and again
  }
}

void PutBackKeys(Session& session, const std::vector<int>& heldKeys) {
  for (auto key = heldKeys.rbegin(); key != heldKeys.rend(); ++key) session.console.PushKey(*key);
}

std::string DevicePath(const Session& session, int port) {
  if (port < 1 || port > 2) return {};
  return session.link.portPaths[static_cast<size_t>(port - 1)];
}

void ShowPortError(Session& session, const std::string& text, int helpItem) {
  session.run.ioErrorText = text;
  char marker[8];
  std::snprintf(marker, sizeof marker, "~%04d", helpItem);
  ErrorBox(session, text + marker);
}

}  // namespace

PortSettings ParsePortSettings(const std::string& settings) {
  PortSettings p;
  p.port = settings.find("COM1") != std::string::npos ? 1 : 2;
  if (settings.find("38400") != std::string::npos) {
    p.baud = 38;
  } else if (settings.find("57600") != std::string::npos) {
    p.baud = 57;
  } else {
    p.baud = 0;
    for (size_t column = 6; column <= 10; ++column) {
      char c = Column(settings, column);
      if (std::isdigit(static_cast<unsigned char>(c))) p.baud = p.baud * 10 + (c - '0');
    }
  }
  char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(Column(settings, 12))));
  p.parity = -1;
  for (const ParityRow& row : kParityLetters)
    if (row.letter == letter) p.parity = row.code;
  p.dataBits = Digit(Column(settings, 14));
  p.stopBits = Digit(Column(settings, 16));
  return p;
}

std::string BuildPortSettings(const std::string& portName, int bitsPerSecond, char parity,
                              int dataBits, int stopBits) {
  // The rate has five columns: 115200 (used only inside a high-speed load) does not fit.
  if (bitsPerSecond <= 0 || bitsPerSecond > 99999 || dataBits < 0 || dataBits > 9 || stopBits < 0 ||
      stopBits > 9)
    return {};
  std::string name = portName.substr(0, 4);
  name.resize(4, ' ');
  std::string rate = std::to_string(bitsPerSecond);
  rate.insert(0, 5 - rate.size(), ' ');
  return name + ":" + rate + "," + parity + "," + std::to_string(dataBits) + "," +
         std::to_string(stopBits);
}

std::string PortOpenFailureText(const std::string& settings, const std::string& devicePath,
                                const SerialOpenResult& why) {
  std::string text = "Unable to open port" + settings + "\r\r";
  switch (why.error) {
    case SerialOpenError::kBusy:
      return text + devicePath + " is in use by another program.";
    case SerialOpenError::kPermission:
      return text + "No permission to use " + devicePath + ".\rAdd your user to group " +
             (why.deviceGroup.empty() ? std::string("dialout") : why.deviceGroup) +
             " and log in again.";
    case SerialOpenError::kNotFound:
      return text + "There is no device " + devicePath + ".";
    case SerialOpenError::kNotTty:
      return text + devicePath + " is not a serial device.";
    case SerialOpenError::kBadSettings:
      return text + devicePath + " does not take these settings.";
    case SerialOpenError::kNone:
    case SerialOpenError::kOther:
      break;
  }
  return text + devicePath + " could not be opened (error " + std::to_string(why.systemError) +
         ").";
}

void InitSerialPorts(Session& session) {
  session.run.programmerContacted = kFalse;
  if (Simulating(session)) return;
  LinkState& link = session.link;
  KitShutDown(link);
  int found = KitInitialise(link, false, false);
  KitShutDown(link);
  std::string joined = session.options.programmerPortSettings + session.options.hostPortSettings;
  bool com1 = (found & 1) && joined.find("COM1") != std::string::npos;
  bool com2 = (found & 2) && joined.find("COM2") != std::string::npos;
  KitInitialise(link, com1, com2);
}

void ShutDownSerialPorts(Session& session) {
  KitShutDown(session.link);
}

int OpenSerialPort(Session& session, int kind, const std::string& settings) {
  if (Simulating(session)) return 0;
  if (settings.find("None") != std::string::npos) {
    std::string name = kind == kPortKindProgrammer ? "Programmer" : "Host";
    ShowPortError(session,
                  name + " Port not enabled\r\rSee " + name + " Port option in Options menu",
                  help::kPortNotEnabled);
    return 1;
  }
  PortSettings p = ParsePortSettings(settings);
  if (!KitPortPresent(session.link, p.port)) {
    // Say which device was looked for: on this system a port is a device name.
    ShowPortError(session,
                  "Port COM" + std::to_string(p.port) + " not installed in system\r\r(no device " +
                      DevicePath(session, p.port) + "; CMCOM" + std::to_string(p.port) +
                      " names it)",
                  help::kPortNotInstalled);
    return 1;
  }
  KitClose(session.link, p.port);
  int error = KitOpen(session.link, p.port, p.baud, p.stopBits, p.parity, p.dataBits, 0,
                      kKitTransmitBuffer, kKitReceiveBuffer);
  if (error != kKitOk) {
    SerialOpenResult why = session.link.ports[static_cast<size_t>(p.port - 1)].lastOpen;
    if (error == kKitBadSettings) why = {SerialOpenError::kBadSettings, 0, {}};
    if (error == kKitNotServed) why = {SerialOpenError::kOther, 0, {}};
    ShowPortError(session, PortOpenFailureText(settings, DevicePath(session, p.port), why), 9999);
    return error;
  }
  if (kind == kPortKindProgrammer) {
    session.run.programmerPortHandle = static_cast<int16_t>(p.port);
  } else {
    session.run.hostPortHandle = static_cast<int16_t>(p.port);
  }
  return 0;
}

int ApplyPortSettings(Session& session, const std::string& settings) {
  if (Simulating(session)) return 0;
  PortSettings p = ParsePortSettings(settings);
  return KitSetLine(session.link, session.run.programmerPortHandle, p.baud, p.stopBits, p.parity,
                    p.dataBits);
}

int PortBytesWaiting(Session& session, int port) {
  if (Simulating(session)) return 0;
  return KitCounts(session.link, port).waiting;
}

int SendPortText(Session& session, int port, std::string_view text, bool skip) {
  if (skip || Simulating(session)) return 0;
  // A text longer than the transmit buffer goes in pieces: it could never fit whole.
  const size_t piece = kKitTransmitBuffer - 1;
  for (size_t from = 0; from < text.size(); from += piece) {
    std::string_view part = text.substr(from, piece);
    while (KitCounts(session.link, port).transmitFree <= static_cast<int>(part.size())) {
      const KitPort* p =
          port == 1 || port == 2 ? &session.link.ports[static_cast<size_t>(port - 1)] : nullptr;
      if (!p || !p->open || p->lost) break;  // nothing will ever drain
      PollKeyboard(session);
      if (session.protocol.stopKeyPressed) break;
      // Received bytes do not make room: only the time and the keys matter here.
      const double before = session.clock.MonotonicSeconds();
      session.console.WaitForInput(kTransmitRoomPoll, {});
      bool early = session.clock.MonotonicSeconds() - before < kTransmitRoomPoll;
      if (early && !session.console.KeyWaiting()) (void)session.console.Mouse();
    }
    (void)KitWrite(session.link, port, part);
    if (session.protocol.stopKeyPressed) break;
  }
  return CheckPortErrors(session, port);
}

int ReceivePortText(Session& session, int port, int count, std::string& text) {
  if (Simulating(session)) return 0;
  (void)KitRead(session.link, port, text, count);
  return CheckPortErrors(session, port);
}

void SendBreak(Session& session) {
  if (Simulating(session)) return;
  int port = session.run.programmerPortHandle;
  if (KitBreak(session.link, port, true) != kKitOk) return;
  DelayWithIndicator(session, kWaitTimer, kBreakSeconds);
  (void)KitBreak(session.link, port, false);
}

int CheckPortErrors(Session& session, int port) {
  if (Simulating(session) || session.run.ioErrorsQuiet) return 0;
  int status = 0;
  if (KitLineStatus(session.link, port, status) != kKitOk) {
    // The device went away or the port is not open: the programmer must be found anew.
    std::string path = DevicePath(session, port);
    session.run.ioErrorText =
        path.empty() ? "Serial port not open" : "Serial port " + path + " not available";
    session.run.programmerContacted = kFalse;
    return -1;
  }
  if (status & kLineOverrun) {
    ShowPortError(session, "Serial port overrun error", help::kSerialPortOverrun);
    return -1;
  }
  if (status & kLineParity) {
    ShowPortError(session, "Serial port parity error", help::kSerialPortParityError);
    return -1;
  }
  if (status & kLineFraming) {
    ShowPortError(session, "Serial port framing error", help::kSerialPortFramingError);
    return -1;
  }
  if (KitReceiveState(session.link, port) == kReceiveOverflowed) {
    session.run.ioErrorText = "Receive buffer overflow";
    ErrorBox(session, "Receive buffer overflow");
    return -1;
  }
  return 0;
}

void DrainPort(Session& session, int port) {
  if (Simulating(session)) return;
  do {
    KitFlush(session.link, port, kFlushReceive);
    StepBusyIndicator(session);
    Delay(session, kWaitTimer, kDrainQuietSeconds);
  } while (PortBytesWaiting(session, port) > 0);
}

void DrainPortUntilQuiet(Session& session, int port, double quietSeconds, double maxSeconds) {
  if (Simulating(session)) return;
  double giveUp = session.clock.MonotonicSeconds() + maxSeconds;
  do {
    KitFlush(session.link, port, kFlushReceive);
    Delay(session, kWaitTimer, quietSeconds);
  } while (PortBytesWaiting(session, port) > 0 && session.clock.MonotonicSeconds() < giveUp);
  KitFlush(session.link, port, kFlushReceive);
}

int WaitForCharacter(Session& session, int port, char character, double timeoutSeconds) {
  if (Simulating(session)) return 0;
  StartTimer(session, kWaitTimer, timeoutSeconds);
  std::vector<int> heldKeys;
  for (;;) {
    KitByte b = KitReadByte(session.link, port);
    if (b.taken) {
      if (b.byte == static_cast<uint8_t>(character)) {
        PutBackKeys(session, heldKeys);
        return 0;
      }
      continue;
    }
    if (TimerExpired(session, kWaitTimer)) break;
    StepBusyIndicator(session);
    double left = session.text.timerDeadlines[kWaitTimer] - session.clock.MonotonicSeconds();
    SleepWatchingPorts(session, std::min(left, kIndicatorSeconds), heldKeys);
  }
  PutBackKeys(session, heldKeys);
  if (!session.run.ioErrorsQuiet)
    ShowPortError(session, "Programmer timeout", help::kProgrammerTimeout);
  return 1;
}

int ReceiveLine(Session& session, int port, std::string& line) {
  line.clear();
  if (Simulating(session)) return 0;
  std::string& buffer = session.protocol.receiveBuffer;
  for (;;) {
    PollKeyboard(session);
    size_t end = buffer.find("\r\n");
    if (end == 0) {
      buffer.erase(0, 2);  // empty lines are skipped
      continue;
    }
    if (end != std::string::npos) {
      line = buffer.substr(0, end);
      buffer.erase(0, end + 2);
      return 0;
    }
    int waiting = PortBytesWaiting(session, port);
    if (waiting > 0) {
      if (ReceivePortText(session, port, waiting, buffer) != 0) return -1;
      continue;
    }
    if (CheckPortErrors(session, port) != 0) return -1;
    if (session.protocol.stopKeyPressed) return kReceiveStopped;
    // The line check may have taken in bytes that came meanwhile: read them before sleeping.
    if (PortBytesWaiting(session, port) > 0) continue;
    (void)SleepOnPorts(session, kLinePoll);
  }
}

void WaitForPortInput(Session& session, double maxSeconds) {
  (void)SleepOnPorts(session, maxSeconds);
}
