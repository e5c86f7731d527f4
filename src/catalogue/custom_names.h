// Lines of the custom name file: "custom name : translation", the translation being a device
// ("AMD AM27C256") or a family/pinout code ("F/P 12AB", also written "FP 12AB").
#pragma once

#include <optional>
#include <string>
#include <string_view>

struct CustomNameEntry {
  std::string customName;
  std::string translation;
};

// Trimmed of blanks and tabs, capitals, double spaces reduced; empty for a blank line.
[[nodiscard]] std::string NormaliseCustomLine(std::string_view line);
// The entry of one line; none for a blank line or one without ":".
[[nodiscard]] std::optional<CustomNameEntry> ParseCustomLine(std::string_view line);

// A family/pinout text as typed or stored: "FP" is rewritten "F/P". Gives the code (the text
// after the first space) when it is 4 or 6 hexadecimal digits.
struct FamilyPinoutText {
  std::string text;  // the rewritten "F/P ..." text
  std::string code;  // the digits, empty when the code is bad
  bool valid = false;
};
[[nodiscard]] bool IsFamilyPinoutForm(std::string_view text);  // starts with "F/P" or "FP"
[[nodiscard]] FamilyPinoutText ReadFamilyPinoutText(std::string_view text);
