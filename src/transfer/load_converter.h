// The high-speed load conversion without its input and output: a data file in one of the
// formats the PC reads itself, taken piece by piece, turned into the record stream.
#pragma once

#include <cstdint>
#include <span>

#include "transfer/binary_frame_parser.h"
#include "transfer/intel_hex_parser.h"
#include "transfer/record_stream.h"
#include "transfer/srecord_parser.h"

enum class LoadReader : uint8_t { kBinary, kSRecords, kIntelHex };

struct LoadConverter {
  LoadReader reader = LoadReader::kBinary;
  RecordGatherer gatherer;  // gatherer.out: the stream not yet sent
  BinaryFrameParser binary;
  SRecordParser srecords;
  IntelHexParser intelHex;
  bool dataEnded = false;  // the end record or frame came: the rest of the file is not read
};

// Starts a conversion for a format of the high-speed set (10, 16, 82, 83, 87, 88, 95, 99)
// and puts the start byte into the stream. False for any other format.
[[nodiscard]] bool StartConversion(LoadConverter& converter, int format);
// Parses the next piece of the file: kConvertOk, or the status that ends the conversion.
[[nodiscard]] int FeedConversion(LoadConverter& converter, std::span<const uint8_t> piece);
// The file ended: kConvertOk where that ends the data normally, else kConvertEndOfFile.
[[nodiscard]] int EndConversionAtEndOfFile(const LoadConverter& converter);
// Ends the stream: on success the last record and the end-of-data byte, then the trailer.
void FinishStream(LoadConverter& converter, int status);
