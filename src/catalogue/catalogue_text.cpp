// Text rules shared by the catalogue's readers, queries and the selection dialog.
#include "catalogue/catalogue_text.h"

namespace {

std::string TrimOf(std::string_view text, std::string_view blanks) {
  const auto first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(blanks);
  return std::string(text.substr(first, last - first + 1));
}

}  // namespace

std::string TrimSpaces(std::string_view text) {
  return TrimOf(text, " ");
}

std::string TrimSpacesAndTabs(std::string_view text) {
  return TrimOf(text, " \t");
}

std::string TrimTrailingSpaces(std::string_view text) {
  const auto last = text.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string{} : std::string(text.substr(0, last + 1));
}

std::string ReduceDoubleSpaces(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  for (char c : text) {
    if (c == ' ' && !result.empty() && result.back() == ' ') continue;
    result.push_back(c);
  }
  return result;
}

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

bool IsFamilyPinoutCode(std::string_view code) {
  if (code.size() != 4 && code.size() != 6) return false;
  for (char c : code) {
    const bool digit = c >= '0' && c <= '9';
    const bool letter = c >= 'A' && c <= 'F';
    if (!digit && !letter) return false;
  }
  return true;
}
