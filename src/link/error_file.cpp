// Parsing the sections of CM.ERR and turning error codes into messages.
#include "link/error_file.h"

#include <charconv>
#include <optional>

#include "session/session.h"

namespace {

constexpr std::size_t kCodeColumn = 0;      // columns 1-2: error code, hexadecimal
constexpr std::size_t kHelpColumn = 3;      // columns 4-7: help item, decimal
constexpr std::size_t kCategoryColumn = 8;  // columns 9-10: category, decimal
constexpr std::size_t kTextColumn = 11;     // column 12 on: message text
constexpr int kLastCategory = 15;

// Returns a view into the same text, so nothing is copied and the result lives only as long as the
// text does.
std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

// A numeric field in fixed columns; blanks around the digits are allowed, nothing else.
std::optional<int> FieldValue(std::string_view line, std::size_t column, std::size_t width,
                              int base) {
  // The whole field must be present, so a line shorter than 10 characters fails at the category.
  if (line.size() < column + width) return std::nullopt;
  std::string_view field = TrimBlanks(line.substr(column, width));
  if (field.empty()) return std::nullopt;
  int value = 0;
  auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), value, base);
  // Parsing must use up the field: "1G" in base 16 stops at G and is refused. from_chars accepts a
  // minus sign, hence the test for negative values.
  if (ec != std::errc{} || end != field.data() + field.size() || value < 0) return std::nullopt;
  return value;
}

// One data line of a section; malformed lines give no entry and are not counted.
bool ParseErrorLine(std::string_view line, ErrorTable& table) {
  // Example: "1A 0123 05 Text" gives code 26, help item 123, category 5 and the text "Text".
  auto code = FieldValue(line, kCodeColumn, 2, 16);
  auto help = FieldValue(line, kHelpColumn, 4, 10);
  auto category = FieldValue(line, kCategoryColumn, 2, 10);
  // Checked before the table is touched, so a refused line changes no entry.
  if (!code || !help || !category || *category > kLastCategory) return false;
  // A later line with the same code replaces the earlier one, and both are counted.
  ErrorTableEntry& entry = table[static_cast<std::size_t>(*code)];
  std::string_view text = line.size() > kTextColumn ? line.substr(kTextColumn) : std::string_view{};
  text = text.substr(0, kErrorTextWidth);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\r')) text.remove_suffix(1);
  entry.text = std::string(text);
  entry.helpItem = static_cast<int16_t>(*help);
  entry.category = static_cast<int16_t>(*category);
  return true;
}

// Splits off the next line (without its CR LF or LF); false at the end of the text.
bool NextLine(std::string_view& rest, std::string_view& line) {
  if (rest.empty()) return false;
  std::size_t end = rest.find('\n');
  line = rest.substr(0, end);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
  return true;
}

}  // namespace

ErrorSectionResult ParseErrorSection(std::string_view fileText, std::string_view typeName,
                                     ErrorTable& table) {
  std::string header = "~" + std::string(TrimBlanks(typeName));
  ErrorSectionResult result;
  std::string_view rest = fileText;
  std::string_view line;
  // The flag is tested before NextLine, so the first data line is not consumed once the header is
  // found.
  while (!result.headerFound && NextLine(rest, line)) {
    result.headerFound = TrimBlanks(line) == header;
  }
  if (!result.headerFound) return result;
  // Cleared only after the header is found; an unknown type name leaves the previous table as it
  // was.
  table.fill(ErrorTableEntry{});
  while (NextLine(rest, line)) {
    if (TrimBlanks(line).empty()) break;  // a blank line ends the section
    // Skips any line with a tilde in it, even inside a message. Headers that follow each other
    // without a blank line thus share the data lines below them.
    if (line.find('~') != std::string_view::npos) continue;
    if (ParseErrorLine(line, table)) ++result.parsedLines;
  }
  return result;
}

const ErrorTableEntry& ErrorTextFor(const Session& session, int code) {
  static const ErrorTableEntry kNoEntry{};
  // The reference returned for a code out of range is to a static empty entry, so it stays valid.
  if (code < 0 || code >= static_cast<int>(kErrorTableSize)) return kNoEntry;
  return session.protocol.errorTable[static_cast<std::size_t>(code)];
}

ErrorMessage ProgrammerErrorMessage(const ErrorTable& table, int code, std::string_view codeText) {
  if (code >= 0 && code < static_cast<int>(kErrorTableSize)) {
    const ErrorTableEntry& entry = table[static_cast<std::size_t>(code)];
    std::string_view text = entry.text;
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    // An entry without text counts as unknown, and its help item is not used.
    if (!text.empty()) return ErrorMessage{std::string(text), entry.helpItem};
  }
  return ErrorMessage{std::string(kUnknownErrorResponseText) + std::string(codeText) + ")",
                      kUnknownErrorHelpItem};
}

ErrorMessage ProgrammerErrorMessage(const ErrorTable& table, int code) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string codeText;
  if (code >= 0 && code <= 0xFF) {
    // The high four bits, then the low four: 26 gives 1 and 10, so "1A".
    codeText = {kHex[code >> 4], kHex[code & 0xF]};
  } else {
    // Codes that do not fit two hex digits are shown in decimal, as 300 or -1; the range test also
    // keeps the digit lookup within bounds.
    codeText = std::to_string(code);
  }
  return ProgrammerErrorMessage(table, code, codeText);
}
