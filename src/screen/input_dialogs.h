// Ready-made dialogs for one value: pick from a list, type a decimal or hexadecimal number or
// a line of text, choose one of a few options.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Session;

struct ListChoice {
  int index = 0;   // 1-based chosen item
  int status = 0;  // 0 accepted, -1 cancelled
};
// helpItems (optional) holds a help item per entry at index 1..count, used when element 0 is
// nonzero. An empty thirdLabel gives "< Cancel >".
[[nodiscard]] ListChoice ListDialog(Session& session, const std::string& title, int maxRows,
                                    int colour, int listColourValue, const std::string& thirdLabel,
                                    const std::vector<std::string>& items,
                                    const std::vector<int>& helpItems, int initialIndex);

struct TextInput {
  std::string text;
  int status = 0;  // 0 accepted, -1 cancelled
};
struct HexInput {
  int32_t value = 0;
  int status = 0;
};
// Columns 0 place the buttons by the box width.
[[nodiscard]] int InputDecimalBox(Session& session, const std::string& title,
                                  const std::string& label, int windowColour, int buttonColour,
                                  int okColumn, int cancelColumn, int width, int minimum,
                                  int maximum, int value);
[[nodiscard]] HexInput InputHexBox(Session& session, const std::string& title,
                                   const std::string& label, int windowColour, int buttonColour,
                                   int okColumn, int cancelColumn, int width, int32_t value);
[[nodiscard]] TextInput InputTextBox(Session& session, const std::string& title,
                                     const std::string& label, int windowColour, int buttonColour,
                                     int okColumn, int cancelColumn, int width, bool caseFlag,
                                     const std::string& allowedCharacters,
                                     const std::string& initialText);
// Labels 1..count as labels[0..count-1]; returns the chosen 1-based index (initialIndex when
// cancelled).
[[nodiscard]] int OptionListDialog(Session& session, const std::string& title, int titleColour,
                                   int windowColour, int okColumn, int cancelColumn,
                                   const std::vector<std::string>& labels, int initialIndex);
