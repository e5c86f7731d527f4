// Records and trailer of the high-speed load stream, encoded byte by byte, high byte first.
#include "transfer/record_stream.h"

#include <algorithm>
#include <cstring>

namespace {

void AppendWord(std::vector<uint8_t>& out, uint32_t value) {
  out.push_back(static_cast<uint8_t>(value >> 8));
  out.push_back(static_cast<uint8_t>(value));
}

// The check value makes the 16-bit sum of the whole record, check value aside, come to 0.
uint32_t CheckValue(uint32_t sum) {
  return (0x10000u - (sum & 0xFFFFu)) & 0xFFFFu;
}

// The sum of up to 1024 bytes, eight at a time in four 16-bit lanes: a lane gains at most
// 2 x 255 per step and 128 steps, so no lane carries into the next.
uint32_t DataSum(const uint8_t* data, std::size_t n) {
  constexpr uint64_t kLowBytes = 0x00FF00FF00FF00FFull;
  uint64_t lanes = 0;
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t x = 0;
    std::memcpy(&x, data + i, 8);
    lanes += (x & kLowBytes) + ((x >> 8) & kLowBytes);
  }
  uint32_t sum = 0;
  for (int lane = 0; lane < 4; ++lane) sum += static_cast<uint32_t>(lanes >> (16 * lane)) & 0xFFFFu;
  for (; i < n; ++i) sum += data[i];
  return sum;
}

}  // namespace

void SendGatheredRecord(RecordGatherer& g) {
  if (g.count == 0) return;
  const std::size_t at = g.out.size();
  g.out.resize(at + g.count + kRecordOverhead);
  uint8_t* p = g.out.data() + at;
  const auto length = static_cast<uint32_t>(g.count);
  const auto address = static_cast<uint32_t>(g.start);
  p[0] = kStreamRecord;
  p[1] = static_cast<uint8_t>(length >> 8);
  p[2] = static_cast<uint8_t>(length);
  for (int i = 0; i < 4; ++i) p[3 + i] = static_cast<uint8_t>(address >> (24 - 8 * i));
  std::memcpy(p + 7, g.data.data(), g.count);
  uint32_t sum = DataSum(g.data.data(), g.count);
  for (int i = 0; i < 7; ++i) sum += p[i];
  const uint32_t check = CheckValue(sum);
  p[7 + g.count] = static_cast<uint8_t>(check >> 8);
  p[8 + g.count] = static_cast<uint8_t>(check);
  g.start += g.count;
  g.count = 0;
}

void GatherBytes(RecordGatherer& g, uint64_t address, std::span<const uint8_t> bytes) {
  while (!bytes.empty()) {
    std::size_t room = 0;
    uint8_t* to = RecordRoom(g, address, room);
    const std::size_t n = std::min(room, bytes.size());
    std::memcpy(to, bytes.data(), n);
    CommitRecordBytes(g, n);
    address += n;
    bytes = bytes.subspan(n);
  }
}

void AppendTrailer(std::vector<uint8_t>& out, int status) {
  // The check value covers the status byte as it goes out (0..255), like the data records.
  const auto statusByte = static_cast<uint8_t>(status);
  out.push_back(kStreamTrailer);
  AppendWord(out, 0x0002);
  out.push_back(statusByte);
  out.push_back(0x00);
  AppendWord(out, CheckValue(kStreamTrailer + 0x02u + statusByte));
}
