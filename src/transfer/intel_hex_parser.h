// Intel hex (formats 83, 88, 99) read for the high-speed load: data records at the base
// address (segment part + linear part) plus their offset, extended segment and linear
// address records, the end record. Takes the file in pieces split anywhere.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "transfer/hex_pairs.h"
#include "transfer/record_stream.h"

struct IntelHexParser {
  enum class Step : uint8_t { kSeekColon, kHeader, kData, kValue, kChecksum, kEnd };
  Step step = Step::kSeekColon;
  HexPairState pair{};
  std::array<uint8_t, 4> field{};  // count, offset high and low, type; or the two value bytes
  std::size_t have = 0;            // bytes of the header or value so far
  std::size_t dataLeft = 0;
  uint8_t sum = 0;  // of the record's bytes so far
  uint64_t segment = 0;
  uint64_t linear = 0;
  uint64_t address = 0;  // of the next data byte
};

// Parses the next piece: kConvertOk while more is wanted, 1 after the end record, else the
// failing status.
[[nodiscard]] int FeedIntelHex(IntelHexParser& parser, RecordGatherer& gatherer,
                               std::span<const uint8_t> piece);
