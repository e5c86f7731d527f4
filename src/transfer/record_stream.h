// The binary record stream of a high-speed load: the start byte, data records of up to 1024
// bytes gathered from the file's data bytes, the end-of-data byte and the trailer that tells
// the programmer how the conversion ended.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

inline constexpr uint8_t kStreamStart = 0x81;
inline constexpr uint8_t kStreamRecord = 0x82;
inline constexpr uint8_t kStreamEndOfData = 0x8F;
inline constexpr uint8_t kStreamTrailer = 0x90;
inline constexpr std::size_t kRecordDataMax = 1024;
inline constexpr std::size_t kRecordOverhead = 9;  // 0x82, length, address, check value
inline constexpr std::size_t kTrailerLength = 7;
// Addresses of the stream are four bytes: nothing may lie at or beyond this one.
inline constexpr uint64_t kAddressLimit = uint64_t{1} << 32;

// Conversion status: 0 converted, else why the conversion ended.
inline constexpr int kConvertOk = 0;
inline constexpr int kConvertBadChecksum = -3;
inline constexpr int kConvertBadFraming = -4;
inline constexpr int kConvertNotHex = -5;
inline constexpr int kConvertNoXon = -6;
inline constexpr int kConvertEndOfFile = -9;
inline constexpr int kConvertEscape = -14;
inline constexpr int kConvertReadError = -24;

// Data bytes on their way into records. A byte at the address after the last one joins the
// record; any other address first sends the record gathered so far. A full record is sent at
// once. Sent records are appended to `out`, which the caller empties as it sends.
struct RecordGatherer {
  std::array<uint8_t, kRecordDataMax> data{};
  std::size_t count = 0;
  uint64_t start = 0;  // address of data[0]
  std::vector<uint8_t> out;
};

// Appends the gathered record to out (when it holds any byte) and empties it.
void SendGatheredRecord(RecordGatherer& g);

// Room for data bytes from address on: the place of the first and how many fit before the
// record is full (at least 1). Call CommitRecordBytes with the number written there.
inline uint8_t* RecordRoom(RecordGatherer& g, uint64_t address, std::size_t& room) {
  if (g.count == 0 || address != g.start + g.count) {
    SendGatheredRecord(g);
    g.start = address;
  }
  room = kRecordDataMax - g.count;
  return g.data.data() + g.count;
}

inline void CommitRecordBytes(RecordGatherer& g, std::size_t n) {
  g.count += n;
  if (g.count == kRecordDataMax) SendGatheredRecord(g);
}

// Appends data bytes at consecutive addresses from address on, in as many records as needed.
void GatherBytes(RecordGatherer& g, uint64_t address, std::span<const uint8_t> bytes);

// The last element of the stream: the trailer with the status as one signed byte.
void AppendTrailer(std::vector<uint8_t>& out, int status);
