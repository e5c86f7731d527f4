// Shared body of the converter fuzz targets: the input as a data file of one format, converted
// whole, in pieces of a size the first byte picks, and through ConvertAndSend; the three
// streams must agree and be well formed, and the status must be one a file can cause.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "support/memory_convert_port.h"
#include "support/record_stream_check.h"
#include "transfer/load_converter.h"

inline std::vector<uint8_t> ConvertInPieces(int format, std::span<const uint8_t> file,
                                            std::size_t piece, int& status) {
  LoadConverter c;
  if (!StartConversion(c, format)) std::abort();
  status = kConvertOk;
  std::size_t at = 0;
  while (status == kConvertOk && !c.dataEnded && at < file.size()) {
    const std::size_t n = std::min(piece, file.size() - at);
    status = FeedConversion(c, file.subspan(at, n));
    at += n;
  }
  if (status == kConvertOk && !c.dataEnded) status = EndConversionAtEndOfFile(c);
  FinishStream(c, status);
  return c.gatherer.out;
}

inline int FuzzConverter(int format, const uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::size_t piece = 1 + data[0] % 13;
  const std::span<const uint8_t> file(data + 1, size - 1);
  int wholeStatus = 0;
  int splitStatus = 0;
  const std::vector<uint8_t> whole = ConvertInPieces(format, file, file.size() + 1, wholeStatus);
  const std::vector<uint8_t> split = ConvertInPieces(format, file, piece, splitStatus);
  if (whole != split || wholeStatus != splitStatus) std::abort();

  MemoryConvertPort port(std::string(file.begin(), file.end()));
  port.events.push_back({0, 0, kXon, false});
  if (ConvertAndSend(port, format, static_cast<int64_t>(file.size())) != wholeStatus) std::abort();
  if (port.sent != whole) std::abort();

  const StreamReading r = ReadRecordStream(whole);
  if (!r.fault.empty() || r.status != wholeStatus) std::abort();
  switch (wholeStatus) {
    case kConvertOk:
    case kConvertBadChecksum:
    case kConvertBadFraming:
    case kConvertNotHex:
    case kConvertEndOfFile:
      break;
    default:
      std::abort();
  }
  // Every data byte came from the file: a stream never holds more data than the file bytes.
  std::size_t dataBytes = 0;
  for (const StreamRecord& rec : r.records) dataBytes += rec.data.size();
  if (dataBytes > file.size()) std::abort();
  return 0;
}
