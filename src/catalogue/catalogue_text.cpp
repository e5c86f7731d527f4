// Text rules shared by the catalogue's readers, queries and the selection dialog.
#include "catalogue/catalogue_text.h"

std::string ReduceDoubleSpaces(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  for (char c : text) {
    // Comparing with the last character kept, not the last one read, reduces a run of any length:
    // "A   B" gives "A B". A single leading blank remains.
    if (c == ' ' && !result.empty() && result.back() == ' ') continue;
    result.push_back(c);
  }
  return result;
}

bool StartsWith(std::string_view text, std::string_view prefix) {
  // substr stops at the end of a short text, which then simply compares unequal.
  return text.substr(0, prefix.size()) == prefix;
}

bool IsFamilyPinoutCode(std::string_view code) {
  if (code.size() != 4 && code.size() != 6) return false;
  for (char c : code) {
    const bool digit = c >= '0' && c <= '9';
    // Lower-case digits are refused, so callers capitalise first.
    const bool letter = c >= 'A' && c <= 'F';
    if (!digit && !letter) return false;
  }
  return true;
}
