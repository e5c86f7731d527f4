// Reading custom name file lines and family/pinout texts.
#include "catalogue/custom_names.h"

#include "catalogue/catalogue_text.h"

std::string NormaliseCustomLine(std::string_view line) {
  // Custom names are compared exactly later on, so differences in case and spacing in the file are
  // removed here.
  return ReduceDoubleSpaces(UpperCase(TrimBlanksAndTabs(line)));
}

std::optional<CustomNameEntry> ParseCustomLine(std::string_view line) {
  const std::string text = NormaliseCustomLine(line);
  // Only the first colon divides the line; later ones stay in the translation.
  const auto colon = text.find(':');
  if (text.empty() || colon == std::string::npos) return std::nullopt;
  return CustomNameEntry{Trim(text.substr(0, colon)), Trim(text.substr(colon + 1))};
}

bool IsFamilyPinoutForm(std::string_view text) {
  return StartsWith(text, "F/P") || StartsWith(text, "FP");
}

FamilyPinoutText ReadFamilyPinoutText(std::string_view text) {
  FamilyPinoutText result;
  // "FP 12AB" becomes "F/P 12AB". A text already starting with "F/P" does not match "FP" and is
  // kept.
  result.text = StartsWith(text, "FP") ? "F/P" + std::string(text.substr(2)) : std::string(text);
  const auto space = result.text.find(' ');
  // Without a space the digits are empty, which fails the length check below.
  const std::string digits = space == std::string::npos ? "" : result.text.substr(space + 1);
  result.valid = IsFamilyPinoutCode(digits);
  if (result.valid) result.code = digits;
  return result;
}
