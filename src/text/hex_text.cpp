/*
 * Converts between numbers and hexadecimal text, with DigitValue deciding for both reading and
 * checking what counts as a digit, and ZeroPad filling up what is written.
 */
#include "text/hex_text.h"

#include "text/text_helpers.h"

namespace {
int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}
constexpr char kDigits[] = "0123456789ABCDEF";
}  // namespace

int32_t HexValue(std::string_view text) {
  size_t at = 0;
  while (at < text.size() && text[at] == ' ') ++at;
  // Unsigned, so shifting out the top digit is well defined: "123456789" leaves 0x23456789.
  uint32_t value = 0;
  for (; at < text.size(); ++at) {
    const int digit = DigitValue(text[at]);
    // "1AG" gives 26, and a text with no digit at the start gives 0.
    if (digit < 0) break;
    // Digits beyond eight push the top ones out, as a 32-bit reading would keep them.
    value = (value << 4) | static_cast<uint32_t>(digit);
  }
  return static_cast<int32_t>(value);
}

std::string ByteHex(int value) {
  return HexText(static_cast<uint32_t>(value) & 0xFF, 2);
}

std::string HexText(uint32_t value, int width) {
  std::string digits;
  // The body runs at least once, so 0 still yields a digit.
  do {
    digits.insert(digits.begin(), kDigits[value & 0xF]);
    value >>= 4;
  } while (value != 0);
  return ZeroPad(digits, width);
}

bool IsHexText(std::string_view text, bool check) {
  if (!check) return true;
  if (text.empty()) return false;
  for (char c : text) {
    if (DigitValue(c) < 0) return false;
  }
  return true;
}
