// One serial device as the serial kit drives it: open, line settings, non-blocking reads and
// writes, break, modem and line status lines, and the descriptor callers sleep on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

// Line settings in plain terms: bits per second, parity letter N/O/E/M/S, 7 or 8 data bits,
// 1 or 2 stop bits.
struct SerialLineSettings {
  int baud = 9600;
  char parity = 'N';
  int dataBits = 8;
  int stopBits = 1;
  bool operator==(const SerialLineSettings&) const = default;
};

enum class SerialOpenError {
  kNone,
  kNotFound,     // no such device
  kPermission,   // the user may not open it; deviceGroup names the group that may
  kBusy,         // another program holds it
  kNotTty,       // the name is not a serial device
  kBadSettings,  // the device refused the line settings
  kOther,
};

struct SerialOpenResult {
  SerialOpenError error = SerialOpenError::kNone;
  int systemError = 0;      // errno of the failing call, 0 when none
  std::string deviceGroup;  // owning group of the device file, for kPermission
};

// Running totals of receive errors since the device was opened; the kit turns increases into
// line status bits.
struct SerialLineCounts {
  uint32_t overrun = 0;  // the UART lost bytes
  uint32_t parity = 0;
  uint32_t framing = 0;
  uint32_t bufferOverrun = 0;  // the system's receive queue lost bytes
  bool operator==(const SerialLineCounts&) const = default;
};

// Modem status bits as the kit reports them in the low byte of the line status.
inline constexpr int kModemCts = 0x10;
inline constexpr int kModemDsr = 0x20;
inline constexpr int kModemRing = 0x40;
inline constexpr int kModemCarrier = 0x80;

class SerialDevice {
 public:
  virtual ~SerialDevice() = default;
  // Opens and locks the device for this program alone, then applies the settings.
  [[nodiscard]] virtual SerialOpenResult Open(const std::string& path,
                                              const SerialLineSettings& settings) = 0;
  // Changes the line settings of the open device; false when refused.
  [[nodiscard]] virtual bool Configure(const SerialLineSettings& settings) = 0;
  // Takes up to out.size() bytes without waiting: the count (0 when none waits), or -1 when
  // the device has gone (unplugged, hung up).
  [[nodiscard]] virtual long Read(std::span<uint8_t> out) = 0;
  // Hands bytes to the device without waiting: the count taken, or -1 when it has gone.
  [[nodiscard]] virtual long Write(std::span<const uint8_t> bytes) = 0;
  // Sleeps until the device can take more output or the time runs out; false on timeout.
  virtual bool WaitWritable(double maxSeconds) = 0;
  // Sleeps until fewer than `bytes` wait in the system's output queue, so that a writer pacing
  // itself on the other end's XOFF is never far ahead of the line; false on timeout.
  virtual bool WaitOutputBelow(size_t bytes, double maxSeconds) = 0;
  // Bytes handed over and not yet sent on the line, without waiting; -1 when the device
  // cannot tell (the kit then does not pace its writes). A pseudo-terminal passes bytes on at
  // once and reports none.
  [[nodiscard]] virtual long OutputQueued() { return -1; }
  // Drops bytes queued in the system's buffers.
  virtual void Discard(bool receive, bool transmit) = 0;
  [[nodiscard]] virtual bool SetBreak(bool on) = 0;
  // Modem status bits (kModemCts ...), 0 where the device cannot tell.
  virtual int ModemStatus() = 0;
  virtual SerialLineCounts LineCounts() = 0;
  // Descriptor that becomes readable when bytes arrive; -1 while closed.
  virtual int PollFd() const = 0;
  // Restores the settings found at open and releases the device.
  virtual void Close() = 0;
};
