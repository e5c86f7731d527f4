// Motorola S-records (formats 82, 87, 95) read for the high-speed load: S1, S2 and S3 data
// records with 2, 3 or 4 address bytes, S0 and S5 checked and passed over, S4 and S6
// ignored, S7, S8 or S9 ending the data. Takes the file in pieces split anywhere.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "transfer/hex_pairs.h"
#include "transfer/record_stream.h"

struct SRecordParser {
  enum class Step : uint8_t { kSeekS, kKind, kCount, kAddress, kData, kSkip, kChecksum, kEnd };
  Step step = Step::kSeekS;
  HexPairState pair{};
  uint8_t kind = 0;                  // the digit after "S"
  std::array<uint8_t, 256> field{};  // address bytes, or the bytes of an S0 or S5 record
  std::size_t have = 0;
  std::size_t want = 0;
  std::size_t dataLeft = 0;
  uint8_t sum = 0;
  uint64_t address = 0;
};

// Parses the next piece: kConvertOk while more is wanted, 1 after the end record, else the
// failing status.
[[nodiscard]] int FeedSRecords(SRecordParser& parser, RecordGatherer& gatherer,
                               std::span<const uint8_t> piece);
