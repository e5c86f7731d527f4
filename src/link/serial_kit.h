// The serial kit: COM1 and COM2 with receive and transmit ring buffers, XON/XOFF flow control,
// break, line status and per-port direct mode, over the port devices of LinkState.
// Every operation takes the port number (1 or 2) first; codes are 0 for success, negative
// for failure. Waiting is the caller's: sleep on KitWaitFds for at most KitWaitSeconds, then
// call any operation, which moves whatever arrived into the receive buffer and sends on what
// waits to be sent.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "session/link_state.h"

inline constexpr int kKitOk = 0;
inline constexpr int kKitNotServed = -1;  // port number out of range or not initialised for it
inline constexpr int kKitNotOpen = -2;
inline constexpr int kKitOpenFailed = -3;  // KitPort::lastOpen says why
inline constexpr int kKitBadSettings = -4;
inline constexpr int kKitLineLost = -5;    // the device went away
inline constexpr int kKitBufferFull = -6;  // the text does not fit in the transmit buffer
inline constexpr int kKitWriteTimeout = -7;

// Line status bits of KitLineStatus (high byte); the low byte holds the modem status.
inline constexpr int kLineOverrun = 0x0200;
inline constexpr int kLineParity = 0x0400;
inline constexpr int kLineFraming = 0x0800;

inline constexpr int kReceiveOverflowed = 3;  // KitReceiveState after a receive buffer overflow
inline constexpr int kPortVariableOverrun = 234;

inline constexpr int kFlushReceive = 1;
inline constexpr int kFlushBoth = 3;
inline constexpr int kInterruptReceive = 1;
inline constexpr int kInterruptTransmit = 2;

inline constexpr int kKitTransmitBuffer = 300;
inline constexpr int kKitReceiveBuffer = 1024;

// Parity codes of the kit.
inline constexpr int kParityNone = 0;
inline constexpr int kParityOdd = 1;
inline constexpr int kParityEven = 3;
inline constexpr int kParityMark = 5;
inline constexpr int kParitySpace = 7;

// The kit's baud argument (110 ... 19200, and 38, 57, 115 for the three fastest rates) as bits
// per second; 0 for a rate the kit does not offer.
int KitBaudRate(int baudCode);
// Parity code as its letter, '\0' for an unknown code.
char KitParityLetter(int parityCode);

// Returns the mask of ports whose device exists (bit 0 COM1, bit 1 COM2).
// Points the kit at the host's tty devices: the program's choice; tests leave fakes in place.
void UseTtyDevices(LinkState& link);
int KitInitialise(LinkState& link, bool serveCom1, bool serveCom2);
// Closes every port.
void KitShutDown(LinkState& link);
bool KitPortPresent(const LinkState& link, int port);
[[nodiscard]] int KitOpen(LinkState& link, int port, int baudCode, int stopBits, int parityCode,
                          int dataBits, int options = 0, int transmitSize = kKitTransmitBuffer,
                          int receiveSize = kKitReceiveBuffer);
void KitClose(LinkState& link, int port);
// Changes the line settings of an open port; the buffers keep their contents.
[[nodiscard]] int KitSetLine(LinkState& link, int port, int baudCode, int stopBits, int parityCode,
                             int dataBits);

struct KitBufferCounts {
  int waiting = 0;       // received bytes waiting to be read
  int transmitFree = 0;  // free bytes in the transmit buffer
};
KitBufferCounts KitCounts(LinkState& link, int port);
// Queues the text (or, in direct transmit mode, writes it out before returning).
[[nodiscard]] int KitWrite(LinkState& link, int port, std::string_view text);
// In direct transmit mode: writes as much of bytes as the line takes within maxSeconds, never
// more than a UART would hold queued; the count written (0 when none), or a negative code.
[[nodiscard]] long KitWriteSome(LinkState& link, int port, std::span<const uint8_t> bytes,
                                double maxSeconds);
// Appends up to maxBytes waiting bytes to out without waiting.
[[nodiscard]] int KitRead(LinkState& link, int port, std::string& out, int maxBytes);
struct KitByte {
  uint8_t byte = 0;
  bool taken = false;
};
KitByte KitReadByte(LinkState& link, int port);
// Line status bits since the last call (which clears them) with the modem status.
[[nodiscard]] int KitLineStatus(LinkState& link, int port, int& status);
// kReceiveOverflowed after received bytes were lost for want of room; the call clears it.
int KitReceiveState(LinkState& link, int port);
void KitFlush(LinkState& link, int port, int which);
[[nodiscard]] int KitBreak(LinkState& link, int port, bool on);
void KitInterruptsOff(LinkState& link, int port, int mask);
void KitInterruptsOn(LinkState& link, int port, int mask);
void KitFlowControlOn(LinkState& link, int port, int lowPercent, int highPercent, int xon,
                      int xoff);
void KitFlowControlOff(LinkState& link, int port);
// Restarts a transmitter paused by an XOFF from the other end.
void KitResume(LinkState& link, int port);
// Offset kPortVariableOverrun: non-zero after a receive overrun. Other offsets read 0.
int KitPortVariable(LinkState& link, int port, int offset);

// Moves bytes that arrived into the receive buffer and queued bytes out; every operation
// above starts with it.
void KitPoll(LinkState& link, int port);
// Descriptors that become readable when the open ports receive (none for closed ports).
std::vector<int> KitWaitFds(const LinkState& link);
// How long a sleeper on KitWaitFds may sleep: maxSeconds, or a short while when a port holds
// bytes that the system has not taken yet (paced by XON/XOFF, or its queue full) and no XOFF
// holds them, so that the next poll sends them in time. Every sleep that watches the ports
// takes its time from here.
double KitWaitSeconds(const LinkState& link, double maxSeconds);
// Bytes the system's output queue may hold while a port is paced by XON/XOFF: about 20 ms
// of line time at these settings, at least 16.
size_t KitQueueLimit(const SerialLineSettings& line);
