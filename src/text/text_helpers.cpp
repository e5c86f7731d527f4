/*
 * Handles text as plain bytes: trimming, fitting to a width, changing case, replacing and
 * splitting, with a list compactor and a range check beside them. The text functions read views
 * and return new strings, so their input is left alone, while CompactList and RangeCheck change
 * what the caller passes in. Case changes touch only the ASCII letters. Field numbers and found
 * positions count from 1.
 */
#include "text/text_helpers.h"

#include <algorithm>

namespace {
// Neither end can pass the other, so a text made up only of characters in the set gives an empty
// result.
std::string TrimSet(std::string_view text, std::string_view set, bool left, bool right) {
  size_t first = 0;
  size_t last = text.size();
  if (left) {
    while (first < last && set.find(text[first]) != std::string_view::npos) ++first;
  }
  if (right) {
    while (last > first && set.find(text[last - 1]) != std::string_view::npos) --last;
  }
  return std::string(text.substr(first, last - first));
}
}  // namespace

std::string Trim(std::string_view text) {
  return TrimSet(text, " ", true, true);
}
std::string TrimLeft(std::string_view text) {
  return TrimSet(text, " ", true, false);
}
std::string TrimRight(std::string_view text) {
  return TrimSet(text, " ", false, true);
}
std::string TrimBlanksAndTabs(std::string_view text) {
  return TrimSet(text, " \t", true, true);
}

std::string NumberText(int64_t value) {
  return std::to_string(value);
}

std::string Quote(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

std::string FitText(std::string_view text, int width) {
  if (width <= 0) return "";
  const auto w = static_cast<size_t>(width);
  // The mark takes the last column, so the result is still exactly width long: "ABCDEF" at 4 gives
  // "ABC" and the mark. A text of exactly width characters is kept whole.
  if (text.size() > w) return std::string(text.substr(0, w - 1)) + '\x10';
  return std::string(text) + std::string(w - text.size(), ' ');
}

// Unlike FitText, this cuts a long text without leaving a mark.
std::string PadRight(std::string_view text, int width) {
  if (width <= 0) return "";
  const auto w = static_cast<size_t>(width);
  if (text.size() >= w) return std::string(text.substr(0, w));
  return std::string(text) + std::string(w - text.size(), ' ');
}

std::string ZeroPad(std::string_view text, int width) {
  // A negative width must become 0 before the cast, or it would turn into a huge unsigned count.
  // Longer text is never cut.
  const auto w = static_cast<size_t>(std::max(width, 0));
  if (text.size() >= w) return std::string(text);
  return std::string(w - text.size(), '0') + std::string(text);
}

std::string UpperCase(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

std::string LowerCase(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

bool ContainsAnyChar(std::string_view text, std::string_view characters) {
  return !characters.empty() && text.find_first_of(characters) != std::string_view::npos;
}

namespace {
// Makes one pass from left to right and does not search the inserted text. oldText must not be
// empty, or the search would never move on; ReplaceAll checks that first.
std::string ReplaceOnce(std::string_view text, std::string_view oldText, std::string_view newText) {
  std::string out;
  size_t from = 0;
  for (size_t at = text.find(oldText); at != std::string_view::npos;
       at = text.find(oldText, from)) {
    out.append(text.substr(from, at - from)).append(newText);
    from = at + oldText.size();
  }
  out.append(text.substr(from));
  return out;
}
}  // namespace

std::string ReplaceAll(std::string_view text, std::string_view oldText, std::string_view newText) {
  if (oldText.empty()) return std::string(text);
  // One pass can leave new matches behind: with two blanks replaced by one, four blanks become two
  // and need another pass. Further passes run only when newText is shorter, since replacing "a"
  // with "aa" would go on forever.
  std::string out = ReplaceOnce(text, oldText, newText);
  // Every further pass with a match makes the text shorter, so the loop ends.
  if (newText.size() >= oldText.size()) return out;
  while (out.find(oldText) != std::string::npos) out = ReplaceOnce(out, oldText, newText);
  return out;
}

int LastIndexOf(std::string_view text, char character) {
  const size_t at = text.rfind(character);
  // The position counts from 1 so that 0 can mean not found: the last "/" in "A/B/C" gives 4.
  return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

std::string TextBeforeNul(std::string_view text) {
  return std::string(text.substr(0, text.find('\0')));
}

std::string NthField(std::string_view text, char separator, int n) {
  if (n < 1) return "";
  size_t from = 0;
  for (int field = 1; field < n; ++field) {
    const size_t at = text.find(separator, from);
    if (at == std::string_view::npos) return "";
    from = at + 1;
  }
  // For field 2 of "A,B,C", from is 2 and the next separator is at 3, giving "B". In the last
  // field find returns npos, and substr then stops at the end of the text.
  return std::string(text.substr(from, text.find(separator, from) - from));
}

// Closes the gaps while keeping the order: "A", blank, "B" becomes "A", "B", blank. Entries beyond
// count are not touched.
bool CompactList(std::span<std::string> list, int count, int width) {
  const size_t n = std::min(list.size(), static_cast<size_t>(std::max(count, 0)));
  size_t to = 0;
  bool moved = false;
  for (size_t from = 0; from < n; ++from) {
    if (Trim(list[from]).empty()) continue;
    if (from != to) {
      list[to] = std::move(list[from]);
      moved = true;
    }
    ++to;
  }
  // A moved-from string has no dependable content, so the tail is refilled with blanks. If nothing
  // moved, the tail was already blank and keeps its lengths.
  if (moved) {
    for (; to < n; ++to) list[to] = std::string(static_cast<size_t>(std::max(width, 0)), ' ');
  }
  return moved;
}

// The flag is set but never cleared, so several checks can share one; the caller sets it to kFalse
// first. Both limits are allowed values.
void RangeCheck(int32_t value, int32_t low, int32_t high, Flag& error) {
  if (value < low || value > high) error = kTrue;
}
