// The digit tables of the hexadecimal record formats.
#include "transfer/hex_pairs.h"

namespace {

constexpr uint8_t DigitValue(int b) {
  const int c = b & 0x7F;
  if (c >= '0' && c <= '9') return static_cast<uint8_t>(c - '0');
  if (c >= 'A' && c <= 'F') return static_cast<uint8_t>(c - 'A' + 10);
  if (c >= 'a' && c <= 'f') return static_cast<uint8_t>(c - 'a' + 10);
  return c == 0 ? kSkippedCharacter : kNotHexDigit;
}

}  // namespace

constexpr std::array<uint8_t, 256> kHexDigitValue = [] {
  std::array<uint8_t, 256> table{};
  for (int b = 0; b < 256; ++b) table[static_cast<std::size_t>(b)] = DigitValue(b);
  return table;
}();

// Built when the program starts: too many steps for every compiler's constant evaluation.
const std::array<uint16_t, 65536> kHexPairValue = [] {
  std::array<uint16_t, 65536> table{};
  for (int i = 0; i < 65536; ++i) {
    const uint8_t high = DigitValue(i >> 8);
    const uint8_t low = DigitValue(i & 0xFF);
    table[static_cast<std::size_t>(i)] =
        high > 0x0F || low > 0x0F ? uint16_t{0x100} : static_cast<uint16_t>(high << 4 | low);
  }
  return table;
}();
