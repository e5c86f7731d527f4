// The high-speed load's conversion in the program: the data file through the file access
// layer, the stream through the serial kit's direct mode on the programmer port, Esc from the
// keyboard and time from the session clock.
#pragma once

#include <cstdint>
#include <functional>

struct Session;

// After each piece of the file: bytes read so far of the file's length.
using ConvertProgress = std::function<void(int64_t done, int64_t total)>;

// Converts the data file open for reading on fileNumber (from its start) in the format and
// sends the stream on port, which the caller has put in direct mode (receive and transmit
// interrupts off) at 115200 baud, and restores afterwards. Returns the conversion status of
// transfer/record_stream.h. A read error (kConvertReadError) leaves ioError and ioErrorText
// set and unreported, for the caller's message.
[[nodiscard]] int ConvertAndSend(Session& session, int port, int format, int fileNumber,
                                 int32_t fileLength, const ConvertProgress& progress = {});
