// The serial kit over LinkState's port devices: ring buffers filled and drained at each poll.
#include "link/serial_kit.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "platform/tty_device.h"

namespace {

struct BaudRow {
  int code;
  int bitsPerSecond;
};
constexpr std::array<BaudRow, 12> kBaudRates{{
    {110, 110},
    {150, 150},
    {300, 300},
    {600, 600},
    {1200, 1200},
    {2400, 2400},
    {4800, 4800},
    {9600, 9600},
    {19200, 19200},
    {38, 38400},
    {57, 57600},
    {115, 115200},
}};

struct ParityRow {
  int code;
  char letter;
};
constexpr std::array<ParityRow, 5> kParities{{
    {kParityNone, 'N'},
    {kParityOdd, 'O'},
    {kParityEven, 'E'},
    {kParityMark, 'M'},
    {kParitySpace, 'S'},
}};

// How long a direct write may wait for the device to take more bytes.
constexpr double kDirectWriteSeconds = 5.0;

// While the other end paces us with XON/XOFF, the system's output queue holds at most this
// much line time: what it holds still goes out after an XOFF, which a UART sending a byte per
// interrupt would obey within a byte or two. 20 ms is a few scheduler delays long, so the
// sleepers, waking twice in that time while bytes wait, keep the line busy; it is 19 bytes
// at 9600 baud and 230 at 115200.
constexpr double kPacedQueueSeconds = 0.02;
// Never below a 16-byte UART transmit FIFO, so a short command goes out in one write even at
// the slowest rates.
constexpr size_t kPacedQueueMinBytes = 16;
// How long sleepers sleep at most while paced bytes wait in the transmit buffer.
constexpr double kPacedPollSeconds = kPacedQueueSeconds / 2;

KitPort* PortOf(LinkState& link, int port) {
  if (port < 1 || port > 2) return nullptr;
  return &link.ports[static_cast<size_t>(port - 1)];
}

bool Usable(const KitPort* p) {
  return p && p->open && !p->lost && p->device;
}

void MarkLost(KitPort& p) {
  p.lost = true;
  if (p.device) p.device->Close();
  p.device.reset();
}

size_t Threshold(const KitPort& p, int percent) {
  return p.receive.Capacity() * static_cast<size_t>(percent) / 100;
}

// Flow control bytes go out ahead of the queue.
void SendControl(KitPort& p, uint8_t byte) {
  const uint8_t one[1] = {byte};
  if (p.device->Write(one) < 0) MarkLost(p);
}

void UpdateCounts(KitPort& p) {
  SerialLineCounts now = p.device->LineCounts();
  if (now.overrun != p.counts.overrun) {
    p.lineErrors |= kLineOverrun;
    p.receiveOverrun = true;
  }
  if (now.parity != p.counts.parity) p.lineErrors |= kLineParity;
  if (now.framing != p.counts.framing) p.lineErrors |= kLineFraming;
  if (now.bufferOverrun != p.counts.bufferOverrun) {
    p.receiveOverflow = true;  // bytes were lost before the kit saw them
    p.receiveOverrun = true;
  }
  p.counts = now;
}

void TakeByte(KitPort& p, uint8_t b) {
  if (p.flowControl && b == p.xoffChar) {
    p.transmitHeld = true;
  } else if (p.flowControl && b == p.xonChar) {
    p.transmitHeld = false;
  } else if (!p.receive.Push(b)) {
    p.receiveOverflow = true;
  }
}

// Reads only as much as the receive buffer has room for: the rest waits in the system's queue,
// so nothing is lost while the program is slow to read.
void PollReceive(KitPort& p) {
  std::array<uint8_t, 256> chunk{};
  while (Usable(&p) && p.receive.Free() > 0) {
    size_t want = p.receive.Free() < chunk.size() ? p.receive.Free() : chunk.size();
    long got = p.device->Read(std::span<uint8_t>(chunk.data(), want));
    if (got < 0) {
      MarkLost(p);
      return;
    }
    for (long i = 0; i < got; ++i) TakeByte(p, chunk[static_cast<size_t>(i)]);
    if (static_cast<size_t>(got) < want) break;
  }
}

void PollFlowControl(KitPort& p) {
  if (!p.flowControl || !Usable(&p)) return;
  if (!p.xoffSent && p.receive.Size() >= Threshold(p, p.xoffPercent)) {
    SendControl(p, p.xoffChar);
    p.xoffSent = true;
  } else if (p.xoffSent && p.receive.Size() <= Threshold(p, p.xonPercent)) {
    SendControl(p, p.xonChar);
    p.xoffSent = false;
  }
}

// How many more bytes the system's output queue may take now: without pacing, all it will
// take; paced, up to the limit. A device that cannot tell its queue is not held back, as
// nothing the kit could do would bound a queue it cannot see.
size_t TransmitRoom(KitPort& p) {
  if (!p.flowControl) return SIZE_MAX;
  const long queued = p.device->OutputQueued();
  if (queued < 0) return SIZE_MAX;
  const size_t limit = KitQueueLimit(p.line);
  return static_cast<size_t>(queued) >= limit ? 0 : limit - static_cast<size_t>(queued);
}

// Bytes in the transmit buffer that only a later poll can send: paced by the other end, the
// kit hands the system a short stretch of line time at a time (the rest stays here, where an
// XOFF still holds it), and a full system queue takes nothing more either.
bool OutputWaiting(const KitPort& p) {
  return Usable(&p) && !p.transmitHeld && !p.transmit.Empty() &&
         !(p.interruptsOff & kInterruptTransmit);
}

void PollTransmit(KitPort& p) {
  if (!Usable(&p) || p.transmitHeld || p.transmit.Empty()) return;
  for (size_t room = TransmitRoom(p); room > 0 && Usable(&p) && !p.transmit.Empty();) {
    std::span<const uint8_t> run = p.transmit.FrontRun();
    run = run.first(std::min(run.size(), room));
    long sent = p.device->Write(run);
    if (sent < 0) {
      MarkLost(p);
      return;
    }
    p.transmit.Pop(static_cast<size_t>(sent));
    room -= static_cast<size_t>(sent);
    if (static_cast<size_t>(sent) < run.size()) break;
  }
}

// Direct writes keep at most this many bytes queued in the system, as a UART's holding
// register would, so the other end's XOFF stops the stream within a few milliseconds.
constexpr size_t kDirectQueueBytes = 64;

int WriteDirect(KitPort& p, std::span<const uint8_t> bytes) {
  while (!bytes.empty()) {
    if (!p.device->WaitOutputBelow(kDirectQueueBytes, kDirectWriteSeconds)) return kKitWriteTimeout;
    long sent = p.device->Write(bytes.first(std::min(bytes.size(), kDirectQueueBytes)));
    if (sent < 0) {
      MarkLost(p);
      return kKitLineLost;
    }
    bytes = bytes.subspan(static_cast<size_t>(sent));
    if (!bytes.empty() && !p.device->WaitWritable(kDirectWriteSeconds)) return kKitWriteTimeout;
  }
  return kKitOk;
}

bool LineFor(int baudCode, int stopBits, int parityCode, int dataBits, SerialLineSettings& out) {
  out.baud = KitBaudRate(baudCode);
  out.parity = KitParityLetter(parityCode);
  out.dataBits = dataBits;
  out.stopBits = stopBits;
  return out.baud != 0 && out.parity != '\0' && (dataBits == 7 || dataBits == 8) &&
         (stopBits == 1 || stopBits == 2);
}

}  // namespace

int KitBaudRate(int baudCode) {
  for (const BaudRow& row : kBaudRates)
    if (row.code == baudCode) return row.bitsPerSecond;
  return 0;
}

char KitParityLetter(int parityCode) {
  for (const ParityRow& row : kParities)
    if (row.code == parityCode) return row.letter;
  return '\0';
}

size_t KitQueueLimit(const SerialLineSettings& line) {
  const int bitsPerByte = 1 + line.dataBits + (line.parity == 'N' ? 0 : 1) + line.stopBits;
  if (line.baud <= 0 || bitsPerByte <= 0) return kPacedQueueMinBytes;
  const double bytesPerSecond = static_cast<double>(line.baud) / bitsPerByte;
  const auto bytes = static_cast<size_t>(bytesPerSecond * kPacedQueueSeconds);
  return std::max(bytes, kPacedQueueMinBytes);
}

void UseTtyDevices(LinkState& link) {
  link.makeDevice = MakeTtyDevice;
  link.deviceExists = TtyDeviceExists;
}

int KitInitialise(LinkState& link, bool serveCom1, bool serveCom2) {
  KitShutDown(link);
  link.initialised = true;
  link.served = {serveCom1, serveCom2};
  int mask = 0;
  for (int port = 1; port <= 2; ++port)
    if (KitPortPresent(link, port)) mask |= 1 << (port - 1);
  return mask;
}

void KitShutDown(LinkState& link) {
  for (int port = 1; port <= 2; ++port) KitClose(link, port);
  link.initialised = false;
  link.served = {false, false};
}

bool KitPortPresent(const LinkState& link, int port) {
  if (port < 1 || port > 2) return false;
  return link.deviceExists && link.deviceExists(link.portPaths[static_cast<size_t>(port - 1)]);
}

int KitOpen(LinkState& link, int port, int baudCode, int stopBits, int parityCode, int dataBits,
            int /*options*/, int transmitSize, int receiveSize) {
  KitPort* p = PortOf(link, port);
  if (!p || !link.initialised || !link.served[static_cast<size_t>(port - 1)]) return kKitNotServed;
  KitClose(link, port);
  SerialLineSettings line;
  if (!LineFor(baudCode, stopBits, parityCode, dataBits, line) || transmitSize <= 0 ||
      receiveSize <= 0)
    return kKitBadSettings;
  const std::string& path = link.portPaths[static_cast<size_t>(port - 1)];
  std::unique_ptr<SerialDevice> device = link.makeDevice ? link.makeDevice(path) : nullptr;
  if (!device) {
    p->lastOpen = SerialOpenResult{SerialOpenError::kNotFound, 0, {}};
    return kKitOpenFailed;
  }
  p->lastOpen = device->Open(path, line);
  if (p->lastOpen.error != SerialOpenError::kNone) return kKitOpenFailed;
  *p = KitPort{};
  p->open = true;
  p->line = line;
  p->receive = ByteRing(static_cast<size_t>(receiveSize));
  p->transmit = ByteRing(static_cast<size_t>(transmitSize));
  p->device = std::move(device);
  p->counts = p->device->LineCounts();
  return kKitOk;
}

void KitClose(LinkState& link, int port) {
  KitPort* p = PortOf(link, port);
  if (!p) return;
  if (p->device) p->device->Close();
  SerialOpenResult lastOpen = p->lastOpen;
  *p = KitPort{};
  p->lastOpen = lastOpen;
}

int KitSetLine(LinkState& link, int port, int baudCode, int stopBits, int parityCode,
               int dataBits) {
  KitPort* p = PortOf(link, port);
  if (!p || !p->open) return kKitNotOpen;
  if (p->lost) return kKitLineLost;
  SerialLineSettings line;
  if (!LineFor(baudCode, stopBits, parityCode, dataBits, line)) return kKitBadSettings;
  KitPoll(link, port);
  if (!Usable(p)) return kKitLineLost;
  if (!p->device->Configure(line)) return kKitBadSettings;
  p->line = line;
  return kKitOk;
}

void KitPoll(LinkState& link, int port) {
  KitPort* p = PortOf(link, port);
  if (!Usable(p)) return;
  UpdateCounts(*p);
  if (!(p->interruptsOff & kInterruptReceive)) PollReceive(*p);
  if (!(p->interruptsOff & kInterruptReceive)) PollFlowControl(*p);
  if (!(p->interruptsOff & kInterruptTransmit)) PollTransmit(*p);
}

KitBufferCounts KitCounts(LinkState& link, int port) {
  KitPoll(link, port);
  KitPort* p = PortOf(link, port);
  if (!p || !p->open) return {};
  return {static_cast<int>(p->receive.Size()), static_cast<int>(p->transmit.Free())};
}

int KitWrite(LinkState& link, int port, std::string_view text) {
  KitPort* p = PortOf(link, port);
  if (!p || !p->open) return kKitNotOpen;
  KitPoll(link, port);
  if (!Usable(p)) return kKitLineLost;
  std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  if (p->interruptsOff & kInterruptTransmit) return WriteDirect(*p, bytes);
  size_t queued = p->transmit.Push(bytes);
  PollTransmit(*p);
  if (!Usable(p)) return kKitLineLost;
  return queued == bytes.size() ? kKitOk : kKitBufferFull;
}

long KitWriteSome(LinkState& link, int port, std::span<const uint8_t> bytes, double maxSeconds) {
  KitPort* p = PortOf(link, port);
  if (!p || !p->open) return kKitNotOpen;
  if (!Usable(p)) return kKitLineLost;
  if (!(p->interruptsOff & kInterruptTransmit)) return kKitNotServed;
  if (bytes.empty() || !p->device->WaitOutputBelow(kDirectQueueBytes, maxSeconds)) return 0;
  const long sent = p->device->Write(bytes.first(std::min(bytes.size(), kDirectQueueBytes)));
  if (sent < 0) {
    MarkLost(*p);
    return kKitLineLost;
  }
  return sent;
}

int KitRead(LinkState& link, int port, std::string& out, int maxBytes) {
  KitPort* p = PortOf(link, port);
  if (!p || !p->open) return kKitNotOpen;
  for (int n = 0; n < maxBytes; ++n) {
    KitByte b = KitReadByte(link, port);
    if (!b.taken) break;
    out.push_back(static_cast<char>(b.byte));
  }
  return p->lost ? kKitLineLost : kKitOk;
}

KitByte KitReadByte(LinkState& link, int port) {
  KitPort* p = PortOf(link, port);
  if (!p || !p->open) return {};
  if (p->receive.Empty()) KitPoll(link, port);
  if (!p->receive.Empty()) {
    KitByte b{p->receive.Front(), true};
    p->receive.Pop();
    PollFlowControl(*p);
    return b;
  }
  if (!(p->interruptsOff & kInterruptReceive) || !Usable(p)) return {};
  uint8_t one[1] = {0};
  long got = p->device->Read(one);
  if (got < 0) MarkLost(*p);
  if (got <= 0) return {};
  return {one[0], true};
}

int KitLineStatus(LinkState& link, int port, int& status) {
  status = 0;
  KitPort* p = PortOf(link, port);
  if (!p || !p->open) return kKitNotOpen;
  KitPoll(link, port);
  if (p->lost) return kKitLineLost;
  status = p->lineErrors | (p->device->ModemStatus() & 0xFF);
  p->lineErrors = 0;
  return kKitOk;
}

int KitReceiveState(LinkState& link, int port) {
  KitPort* p = PortOf(link, port);
  if (!p || !p->open) return 0;
  KitPoll(link, port);
  bool overflowed = p->receiveOverflow;
  p->receiveOverflow = false;
  return overflowed ? kReceiveOverflowed : 0;
}

void KitFlush(LinkState& link, int port, int which) {
  KitPort* p = PortOf(link, port);
  if (!Usable(p)) return;
  bool both = which == kFlushBoth;
  // What already arrived is read and dropped rather than discarded unseen, so that an XON or
  // XOFF of the other end among it still takes effect.
  for (int pass = 0; pass < 64 && Usable(p) && !(p->interruptsOff & kInterruptReceive); ++pass) {
    p->receive.Clear();
    PollReceive(*p);
    if (p->receive.Empty()) break;
  }
  if (!Usable(p)) return;
  p->device->Discard(true, both);
  p->receive.Clear();
  if (both) p->transmit.Clear();
  p->receiveOverflow = false;
  p->receiveOverrun = false;
  PollFlowControl(*p);
}

int KitBreak(LinkState& link, int port, bool on) {
  KitPort* p = PortOf(link, port);
  if (!p || !p->open) return kKitNotOpen;
  if (!Usable(p)) return kKitLineLost;
  return p->device->SetBreak(on) ? kKitOk : kKitLineLost;
}

void KitInterruptsOff(LinkState& link, int port, int mask) {
  KitPoll(link, port);
  if (KitPort* p = PortOf(link, port)) p->interruptsOff |= mask & 3;
}

void KitInterruptsOn(LinkState& link, int port, int mask) {
  if (KitPort* p = PortOf(link, port)) p->interruptsOff &= ~mask;
  KitPoll(link, port);
}

void KitFlowControlOn(LinkState& link, int port, int lowPercent, int highPercent, int xon,
                      int xoff) {
  KitPort* p = PortOf(link, port);
  if (!p) return;
  p->flowControl = true;
  p->xonPercent = lowPercent;
  p->xoffPercent = highPercent;
  p->xonChar = static_cast<uint8_t>(xon);
  p->xoffChar = static_cast<uint8_t>(xoff);
  KitPoll(link, port);
}

void KitFlowControlOff(LinkState& link, int port) {
  KitPort* p = PortOf(link, port);
  if (!p) return;
  // The other end must not stay paused by an XOFF nobody will take back.
  if (p->xoffSent && Usable(p)) SendControl(*p, p->xonChar);
  p->flowControl = false;
  p->xoffSent = false;
  // Nor may this end stay paused: without XON/XOFF no XON will ever come to release it.
  p->transmitHeld = false;
  KitPoll(link, port);
}

void KitResume(LinkState& link, int port) {
  KitPort* p = PortOf(link, port);
  if (!p) return;
  p->transmitHeld = false;
  KitPoll(link, port);
}

int KitPortVariable(LinkState& link, int port, int offset) {
  KitPort* p = PortOf(link, port);
  if (!p || offset != kPortVariableOverrun) return 0;
  KitPoll(link, port);
  return p->receiveOverrun ? 1 : 0;
}

std::vector<int> KitWaitFds(const LinkState& link) {
  std::vector<int> fds;
  // A full receive buffer takes nothing more until it is read, so its descriptor would only
  // wake the sleeper again and again.
  for (const KitPort& p : link.ports)
    if (Usable(&p) && p.device->PollFd() >= 0 &&
        (p.receive.Free() > 0 || (p.interruptsOff & kInterruptReceive)))
      fds.push_back(p.device->PollFd());
  return fds;
}

double KitWaitSeconds(const LinkState& link, double maxSeconds) {
  for (const KitPort& p : link.ports)
    if (OutputWaiting(p)) return std::min(maxSeconds, kPacedPollSeconds);
  return maxSeconds;
}
