// Reads a high-speed load stream back and checks its framing: the start byte, records of 1 to
// 1024 bytes with correct check values that never run past the last address, records that
// could have been joined never left apart, the end-of-data byte exactly on success, and a
// trailer whose check value holds. Written from the stream's description, not from the encoder.
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

struct StreamRecord {
  uint32_t address = 0;
  std::vector<uint8_t> data;
};

struct StreamReading {
  std::string fault;  // empty when the stream is well formed
  std::vector<StreamRecord> records;
  bool endOfData = false;
  int status = 0;  // from the trailer, as a signed byte
};

inline StreamReading ReadRecordStream(std::span<const uint8_t> s) {
  StreamReading r;
  std::size_t i = 0;
  auto word = [&](std::size_t at) { return static_cast<uint32_t>(s[at] << 8 | s[at + 1]); };
  auto fail = [&](const std::string& why) {
    r.fault = why + " at byte " + std::to_string(i);
    return r;
  };
  if (s.empty() || s[0] != 0x81) return fail("no start byte");
  i = 1;
  while (i < s.size() && s[i] == 0x82) {
    if (s.size() - i < 9) return fail("record cut short");
    const uint32_t n = word(i + 1);
    if (n == 0 || n > 1024) return fail("record length " + std::to_string(n));
    if (s.size() - i < 9 + n) return fail("record data cut short");
    uint32_t sum = 0;
    for (std::size_t k = 0; k < 7 + n; ++k) sum += s[i + k];
    if (((sum + word(i + 7 + n)) & 0xFFFF) != 0) return fail("record check value");
    StreamRecord rec;
    rec.address = static_cast<uint32_t>(s[i + 3]) << 24 | static_cast<uint32_t>(s[i + 4]) << 16 |
                  static_cast<uint32_t>(s[i + 5]) << 8 | s[i + 6];
    if (uint64_t{rec.address} + n > (uint64_t{1} << 32))
      return fail("record past the last address");
    if (!r.records.empty()) {
      const StreamRecord& last = r.records.back();
      if (last.data.size() < 1024 && uint64_t{last.address} + last.data.size() == rec.address)
        return fail("a short record followed by its continuation");
    }
    rec.data.assign(s.begin() + static_cast<long>(i + 7), s.begin() + static_cast<long>(i + 7 + n));
    r.records.push_back(std::move(rec));
    i += 9 + n;
  }
  if (i < s.size() && s[i] == 0x8F) {
    r.endOfData = true;
    ++i;
  }
  if (s.size() - i != 7 || s[i] != 0x90 || word(i + 1) != 2 || s[i + 4] != 0)
    return fail("no trailer where expected");
  const uint8_t status = s[i + 3];
  if (((0x90u + 0x02u + status + word(i + 5)) & 0xFFFF) != 0) return fail("trailer check value");
  r.status = static_cast<int8_t>(status);
  if (r.endOfData != (r.status == 0)) return fail("end-of-data byte does not match the status");
  return r;
}

// The data of the records as address -> byte (later records overwrite earlier ones).
inline std::map<uint32_t, uint8_t> StreamImage(const StreamReading& r) {
  std::map<uint32_t, uint8_t> image;
  for (const StreamRecord& rec : r.records) {
    for (std::size_t k = 0; k < rec.data.size(); ++k)
      image[rec.address + static_cast<uint32_t>(k)] = rec.data[k];
  }
  return image;
}
