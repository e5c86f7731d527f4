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
extern const std::array<uint8_t, 256> kHexDigitValue;
// Byte value of two characters as read (first << 8 | second); above 0xFF when either is not
// a digit or is a null, which the character-by-character path then deals with.
extern const std::array<uint16_t, 65536> kHexPairValue;

// A byte whose first digit has come while its second has not.
struct HexPairState {
  bool haveHigh = false;
  uint8_t high = 0;
};

struct HexRun {
  std::size_t bytes = 0;  // bytes written to out
  uint32_t sum = 0;       // of those bytes
  bool notHex = false;    // a character that is not a digit stopped the run
};

// Decodes up to want bytes from [p, end) into out and moves p past what it used.
inline HexRun DecodeHexPairs(HexPairState& s, const uint8_t*& p, const uint8_t* end, uint8_t* out,
                             std::size_t want) {
  HexRun run;
  while (run.bytes < want) {
    if (!s.haveHigh) {
      // The common case: whole pairs of digits, no nulls, one table look-up each.
      const std::size_t pairs = std::min(want - run.bytes, static_cast<std::size_t>(end - p) / 2);
      const uint8_t* const stop = p + 2 * pairs;
      uint8_t* to = out + run.bytes;
      uint32_t sum = 0;
      while (p != stop) {
        const uint16_t v = kHexPairValue[static_cast<std::size_t>(p[0] << 8 | p[1])];
        if (v > 0xFF) break;
        *to++ = static_cast<uint8_t>(v);
        sum += v;
        p += 2;
      }
      run.sum += sum;
      run.bytes = static_cast<std::size_t>(to - out);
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
      const auto b = static_cast<uint8_t>(s.high << 4 | v);
      out[run.bytes++] = b;
      run.sum += b;
      s.haveHigh = false;
    }
  }
  return run;
}
