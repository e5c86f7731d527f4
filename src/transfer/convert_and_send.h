// The high-speed load: reads the data file in 1024-byte pieces, converts it into the record
// stream and sends the stream, waiting for the programmer's XON before the first byte and
// pausing on its XOFF, until the stream's trailer has gone out.
#pragma once

#include <cstdint>
#include <span>

#include "transfer/record_stream.h"

inline constexpr std::size_t kConvertPieceBytes = 1024;
// Longest wait for an XON, or for the line to take a byte, before the conversion gives up.
inline constexpr double kConvertWaitSeconds = 20.0;
inline constexpr uint8_t kXon = 0x11;
inline constexpr uint8_t kXoff = 0x13;

// What a conversion reads from and writes to: the data file, the programmer's line, the
// keyboard, the clock and the progress display.
class ConvertPort {
 public:
  virtual ~ConvertPort() = default;
  // Up to out.size() bytes of the file: the count, 0 at its end, -1 on a read error.
  virtual long ReadFile(std::span<uint8_t> out) = 0;
  // The next byte the programmer sent, -1 when none waits.
  virtual int ReceiveByte() = 0;
  // Hands the line as much of bytes as it takes now: the count (0 when it takes none),
  // -1 when the line has gone.
  virtual long SendBytes(std::span<const uint8_t> bytes) = 0;
  // The next waiting key (0 when none).
  virtual int TakeKey() = 0;
  virtual double Seconds() = 0;
  // Sleeps until the programmer sends, the line may take more, a key arrives, or maxSeconds.
  virtual void Wait(double maxSeconds) = 0;
  // After each piece of the file: bytes read so far of the file's length.
  virtual void Progress(int64_t done, int64_t total) = 0;
};

struct ConvertOptions {
  // Off only where nobody answers, e.g. when the stream goes to a file.
  bool waitForFirstXon = true;
};

// Converts the file (from its start) in the format and sends the stream; the status says how
// it ended (kConvertOk ... kConvertReadError). The trailer carries the same status. A format
// outside the high-speed set sends nothing and gives kConvertBadFraming.
[[nodiscard]] int ConvertAndSend(ConvertPort& port, int format, int64_t fileLength,
                                 const ConvertOptions& options = {});
