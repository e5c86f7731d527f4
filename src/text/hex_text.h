// Hexadecimal text: reading values, writing bytes, checking digits.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The value of up to eight hex digits (either case) after leading blanks; reading stops at
// the first character that is not a digit. Eight significant digits with the top bit set
// give the negative value with the same bits: "FFFF" is 65535, "FFFFFFFF" is -1.
int32_t HexValue(std::string_view text);
// Two upper-case hex digits of the low byte of value.
std::string ByteHex(int value);
// Upper-case hex digits of value, padded with "0" to width.
std::string HexText(uint32_t value, int width);
// True when check is off, or when the text is not empty and holds only 0-9, A-F, a-f.
bool IsHexText(std::string_view text, bool check = true);
