// The error message file CM.ERR: one section per programmer type, parsed into the error table,
// and the message a programmer error code stands for.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "session/error_file_entry.h"
#include "session/help_items.h"

struct Session;

inline constexpr std::string_view kErrorFileName = "CM.ERR";
inline constexpr std::string_view kUnknownErrorResponseText = "Unknown Error Response (";
inline constexpr int16_t kUnknownErrorHelpItem = help::kUnknownErrorResponse;

struct ErrorSectionResult {
  bool headerFound = false;
  int parsedLines = 0;  // data lines of the section that gave an entry
};

// Finds the section "~" + typeName in the file's text and, when it is there, resets the table
// and fills it from the section's lines. Accepts CR LF or LF line ends.
[[nodiscard]] ErrorSectionResult ParseErrorSection(std::string_view fileText,
                                                   std::string_view typeName, ErrorTable& table);

// Loads the section of the current programmer type: 0 loaded, 9 failed (reported).
// Sets errorFileStatus to -1 only when at least one entry was read.
[[nodiscard]] int LoadErrorMessages(Session& session, bool showProgress);

// The entry for a programmer error code; codes outside 0..255 give a blank entry.
const ErrorTableEntry& ErrorTextFor(const Session& session, int code);

struct ErrorMessage {
  std::string text;
  int16_t helpItem = kUnknownErrorHelpItem;
};

// What to show for an error code: the entry's text and help item, or, when the entry has no
// text, "Unknown Error Response (" + codeText + ")" with help item 502.
ErrorMessage ProgrammerErrorMessage(const ErrorTable& table, int code, std::string_view codeText);
// The same with the code written as two upper-case hexadecimal digits.
ErrorMessage ProgrammerErrorMessage(const ErrorTable& table, int code);
