// Hexadecimal digit pairs of the S-record and Intel hex files: one byte per pair, the first
// digit the high half. Characters are taken with bit 7 cleared and 0x00 bytes are skipped,
// so a pair may be split by a null or by the end of a piece of the file.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

inline constexpr uint8_t kNotHexDigit = 0xFF;
inline constexpr uint8_t kSkippedCharacter = 0xFE;

// Digit value of every byte as read from the file, bit 7 and all.
inline constexpr std::array<uint8_t, 256> kHexDigitValue = [] {
  std::array<uint8_t, 256> table{};
  for (int b = 0; b < 256; ++b) {
    const int c = b & 0x7F;
    uint8_t v = kNotHexDigit;
    if (c >= '0' && c <= '9') v = static_cast<uint8_t>(c - '0');
    if (c >= 'A' && c <= 'F') v = static_cast<uint8_t>(c - 'A' + 10);
    if (c >= 'a' && c <= 'f') v = static_cast<uint8_t>(c - 'a' + 10);
    if (c == 0) v = kSkippedCharacter;
    table[static_cast<std::size_t>(b)] = v;
  }
  return table;
}();

// A byte whose first digit has come while its second has not.
struct HexPairState {
  bool haveHigh = false;
  uint8_t high = 0;
};

struct HexRun {
  std::size_t bytes = 0;  // bytes written to out
  bool notHex = false;    // a character that is not a digit stopped the run
};

// Decodes up to want bytes from [p, end) into out and moves p past what it used.
inline HexRun DecodeHexPairs(HexPairState& s, const uint8_t*& p, const uint8_t* end, uint8_t* out,
                             std::size_t want) {
  HexRun run;
  while (run.bytes < want) {
    if (!s.haveHigh) {
      // The common case: whole pairs of digits, no nulls.
      std::size_t pairs = std::min(want - run.bytes, static_cast<std::size_t>(end - p) / 2);
      while (pairs != 0) {
        const uint8_t hi = kHexDigitValue[p[0]];
        const uint8_t lo = kHexDigitValue[p[1]];
        if ((hi | lo) > 0x0F) break;
        out[run.bytes++] = static_cast<uint8_t>(hi << 4 | lo);
        p += 2;
        --pairs;
      }
      if (run.bytes == want) break;
    }
    if (p == end) break;
    const uint8_t v = kHexDigitValue[*p++];
    if (v == kSkippedCharacter) continue;
    if (v == kNotHexDigit) {
      run.notHex = true;
      break;
    }
    if (!s.haveHigh) {
      s.high = v;
      s.haveHigh = true;
    } else {
      out[run.bytes++] = static_cast<uint8_t>(s.high << 4 | v);
      s.haveHigh = false;
    }
  }
  return run;
}
