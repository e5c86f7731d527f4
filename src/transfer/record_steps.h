// The two steps the hexadecimal record readers share: data digits straight into the gathered
// run of records, and the checksum pair that closes a record.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "transfer/hex_pairs.h"
#include "transfer/record_stream.h"

// The low byte of the sum of a record's header or address bytes.
inline uint8_t RecordFieldSum(const uint8_t* bytes, std::size_t n) {
  uint32_t sum = 0;
  for (std::size_t i = 0; i < n; ++i) sum += bytes[i];
  return static_cast<uint8_t>(sum);
}

// Reads the record's data from [p, end) at its address into the gather; the record's running
// sum takes them in. True once all its data has come (the checksum is next); a status other
// than kConvertOk when a character is not a digit.
template <class Reader>
int FeedRecordData(Reader& s, RecordGatherer& g, const uint8_t*& p, const uint8_t* end,
                   bool& complete) {
  std::size_t room = 0;
  uint8_t* to = RecordRoom(g, s.address, room);
  const HexRun run = DecodeHexPairs(s.pair, p, end, to, std::min(room, s.dataLeft));
  s.sum = static_cast<uint8_t>(s.sum + run.sum);
  CommitRecordBytes(g, run.bytes);
  s.address += run.bytes;
  s.dataLeft -= run.bytes;
  complete = s.dataLeft == 0;
  return run.notHex ? kConvertNotHex : kConvertOk;
}

// Reads the checksum pair: kConvertOk with checked set once it has come and the record's sum
// with it is `total`, kConvertBadChecksum when it is not, kConvertNotHex for a non-digit.
template <class Reader>
int FeedRecordChecksum(Reader& s, const uint8_t*& p, const uint8_t* end, uint8_t total,
                       bool& checked) {
  uint8_t checksum = 0;
  const HexRun run = DecodeHexPairs(s.pair, p, end, &checksum, 1);
  checked = run.bytes != 0;
  if (run.notHex) return kConvertNotHex;
  if (checked && static_cast<uint8_t>(s.sum + checksum) != total) return kConvertBadChecksum;
  return kConvertOk;
}
