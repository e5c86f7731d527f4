// Trimming, fitting, padding, searching and list helpers on plain text.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "text/flags.h"

// Without leading and trailing blanks (only the blank character, not tabs).
std::string Trim(std::string_view text);
std::string TrimLeft(std::string_view text);
std::string TrimRight(std::string_view text);
// Without leading and trailing blanks and tab characters.
std::string TrimBlanksAndTabs(std::string_view text);

// Decimal text, without a leading blank for positive numbers.
std::string NumberText(int64_t value);
// The text between two double-quote characters.
std::string Quote(std::string_view text);
// Exactly width characters: padded with blanks, or cut to width - 1 and ended by the
// marker 0x10 when too long.
std::string FitText(std::string_view text, int width);
// Exactly width characters: padded with blanks on the right or cut, as fixed fields are stored.
std::string PadRight(std::string_view text, int width);
// "0" characters added on the left up to width; a longer text is returned unchanged.
std::string ZeroPad(std::string_view text, int width);
std::string UpperCase(std::string_view text);  // ASCII letters only
std::string LowerCase(std::string_view text);

// True when any character of the set occurs in the text.
bool ContainsAnyChar(std::string_view text, std::string_view characters);
// Replaces oldText by newText again and again until none is left, so two blanks by one
// leaves single blanks. A newText no shorter than oldText gets a single pass, since
// repeating it could go on for ever.
std::string ReplaceAll(std::string_view text, std::string_view oldText, std::string_view newText);
// Last position (from 1) of the character, 0 when it does not occur.
int LastIndexOf(std::string_view text, char character);
// The text up to its first 0x00 byte.
std::string TextBeforeNul(std::string_view text);
// The n-th field (from 1) between separators; empty when there are fewer fields.
std::string NthField(std::string_view text, char separator, int n);
// Moves the non-blank entries among the first count up over the blank ones, keeping their
// order; the freed entries at the end become width blanks. True when anything moved.
bool CompactList(std::span<std::string> list, int count, int width);
// Sets error when value lies outside low..high; never clears it.
void RangeCheck(int32_t value, int32_t low, int32_t high, Flag& error);
inline int32_t Max(int32_t a, int32_t b) {
  return a > b ? a : b;
}
inline int32_t Min(int32_t a, int32_t b) {
  return a < b ? a : b;
}
