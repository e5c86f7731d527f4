// The session I/O format: its correction for the programmer type, the "I/O Format" list, the
// label the transfer and Task dialogs show, and the formats the PC converts itself.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "session/help_items.h"

struct Session;

inline constexpr int16_t kIoFormatHelpItem = help::kIOFormat;

// True for the formats of the high-speed set (10 16 82 83 87 88 95 99).
[[nodiscard]] bool IsHighSpeedFormat(int code);
// "(" + code + ") " + the trimmed name, fitted to 25 columns; twoDigitCode writes 9 as "09",
// as the transfer dialog shows a code chosen in it.
[[nodiscard]] std::string FormatLabel(const Session& session, int code, bool twoDigitCode = false);
// Puts ioFormat back to the type's default format when the programmer cannot take it.
void CheckSessionFormat(Session& session);
// The lines of the "I/O Format" list in order, with the code of each (-1 for "Other").
struct FormatListLine {
  std::string text;
  int16_t code = 0;
};
[[nodiscard]] std::vector<FormatListLine> FormatListLines(const Session& session);
// The "I/O Format" list (help item 45). Esc or "< Cancel >" choose the line highlighted at the
// start; "Other" asks for any code 1..99. Stores the choice in code and returns it.
int16_t SelectFormat(Session& session, int16_t& code);
