// The list dialog, the decimal, hexadecimal and text input boxes, and the option list.
#include "screen/input_dialogs.h"

#include <algorithm>
#include <cstdio>

#include "screen/dialog.h"
#include "screen/help_viewer.h"
#include "screen/keys.h"
#include "screen/modal_loop.h"
#include "screen/mouse_services.h"
#include "screen/prompts.h"
#include "screen/status_line.h"
#include "screen/toolkit.h"
#include "screen/window_stack.h"
#include "session/help_items.h"
#include "session/session.h"

namespace {

constexpr int kShadowColour = 112;
constexpr char kTriangle = 16;

// SaveScreen with its allocation check; false when the dialog must not show.
bool ScreenSaved(Session& session) {
  session.run.ioError = kFalse;
  SaveScreen(session);
  if (session.run.ioError == kFalse) return true;
  RestoreScreen(session);
  return false;
}

// Boxes on monochrome displays are black on grey whatever colours the caller gave.
void MonochromeColours(Session& session, int& first, int& second) {
  if (session.screen.monochromeDisplay == kFalse) return;
  first = 112;
  second = 112;
}

int Longest(const std::vector<std::string>& texts) {
  size_t longest = 0;
  for (const std::string& t : texts) longest = std::max(longest, t.size());
  return static_cast<int>(longest);
}

std::string Trimmed(const std::string& text) {
  size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// ---- List dialog --------------------------------------------------------------------------

void ListPassPrompt(Session& session, int field, const std::vector<int>& helpItems,
                    const std::string& thirdLabel) {
  if (field == 1) {
    int index = FieldChoice(session, 1) + 1;
    if (!helpItems.empty() && helpItems[0] != 0 && index < static_cast<int>(helpItems.size()))
      session.run.helpItem = static_cast<int16_t>(helpItems[index]);
    ShowPrompt(session, PROMPT_LIST);
  } else if (field == 2) {
    session.run.helpItem = help::kOKButton;
    ShowPrompt(session, "Press Enter to select last highlighted list item");
  } else if (thirdLabel.find("Exit") != std::string::npos) {
    session.run.helpItem = help::kExitButton;
    ShowPrompt(session, PROMPT_EXIT);
  } else {
    session.run.helpItem = help::kCancelButton;
    ShowPrompt(session, PROMPT_CANCEL);
  }
}

// ---- Input boxes --------------------------------------------------------------------------

enum class InputKind { kDecimal, kHex, kText };

struct InputBox {
  std::string title;
  std::string label;
  int windowColour = 0;
  int buttonColour = 0;
  int okColumn = 0;
  int cancelColumn = 0;
  int width = 1;
  InputKind kind = InputKind::kText;
  bool caseFlag = false;
  std::string allowed;
  std::string initial;
  bool rangeCheck = false;
  long long minimum = 0;
  long long maximum = 0;
};

const char* KindPrompt(InputKind kind) {
  if (kind == InputKind::kDecimal) return PROMPT_DECIMAL;
  if (kind == InputKind::kHex) return PROMPT_HEX;
  return PROMPT_TEXT;
}

// The initial text as the entry area shows it: cut to width - 1 and a triangle when longer.
std::string ShownText(const std::string& text, int width) {
  if (static_cast<int>(text.size()) <= width) return text;
  return text.substr(0, static_cast<size_t>(std::max(width - 1, 0))) + kTriangle;
}

long long DecimalValue(const std::string& text) {
  long long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') break;
    value = std::min(value * 10 + (c - '0'), 1LL << 40);
  }
  return value;
}

void InputPrompt(Session& session, const InputBox& box, const DialogEvent& ev) {
  if (ev.field == 1) {
    if (ev.byMouse) WaitButtonRelease(session);
    ShowPrompt(session, KindPrompt(box.kind));
  } else {
    ShowPrompt(session, ev.field == 2 ? PROMPT_OK : PROMPT_CANCEL);
  }
  ShowCursorForField(session, ev.field);
}

TextInput RunInputBox(Session& session, InputBox box) {
  MonochromeColours(session, box.windowColour, box.buttonColour);
  TextInput result{box.initial, -1};
  if (!ScreenSaved(session)) return result;
  int u = std::max(box.width + static_cast<int>(box.label.size()) + 9,
                   static_cast<int>(box.title.size()) + 8);
  OpenCenteredWindow(session, u, 9, box.windowColour, true);
  WindowTitle(session, box.title);
  SetEntryColour(session, 10);
  CreateFieldTable(session, 3, 1);
  std::string shown = ShownText(box.initial, box.width);
  AddEntry(session, 2, 2, box.label, box.width, box.caseFlag ? kEntryUpper : kEntryAsTyped,
           box.allowed, shown);
  bool callerColumns = box.okColumn != 0 && box.cancelColumn != 0;
  AddOkButton(session, callerColumns ? box.okColumn : (u - 2) / 3 - 4, 6, box.buttonColour);
  AddPlainButton(session, callerColumns ? box.cancelColumn : 2 * (u - 2) / 3 - 5, 6, "< Cancel >",
                 box.buttonColour);
  std::string shownPadded = FieldText(session, 1);
  int window = session.screen.windowDepth;
  InputPrompt(session, box, DialogEvent{1, 0, 0, false, false});
  RunModalLoop(session, window, {}, [&] {
    const DialogEvent ev = RunDialog(session);
    InputPrompt(session, box, ev);
    if ((ev.action == 1 && ev.field == 3) || ev.key == kEsc) return ModalPass{true, ev.key};
    if (ev.action != 1 || (ev.field != 1 && ev.field != 2)) return ModalPass{false, ev.key};
    std::string entered = FieldText(session, 1);
    // An untouched text that was shown shortened stands for the caller's whole text.
    std::string text = entered == shownPadded ? Trimmed(box.initial) : Trimmed(entered);
    long long value = DecimalValue(text);
    if (box.rangeCheck && box.minimum != box.maximum &&
        (value < box.minimum || value > box.maximum)) {
      SetFieldText(session, 1, shown);
      SetCurrentField(session, 3);
      SetCurrentField(session, 1);
      return ModalPass{false, 0};  // straight back to the wait, as after any refusal
    }
    result = TextInput{text, 0};
    return ModalPass{true, ev.key};
  });
  HideCursor(session);
  CloseWindow(session);
  RestoreScreen(session);
  return result;
}

// Hexadecimal text read as a 32-bit value; eight digits with the top bit set give the
// negative value with the same bits.
int32_t HexToValue(const std::string& text) {
  uint32_t value = 0;
  for (char c : text) {
    int digit = c >= '0' && c <= '9'   ? c - '0'
                : c >= 'A' && c <= 'F' ? c - 'A' + 10
                : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                       : -1;
    if (digit < 0) break;
    value = value * 16 + static_cast<uint32_t>(digit);
  }
  return static_cast<int32_t>(value);
}

}  // namespace

ListChoice ListDialog(Session& session, const std::string& title, int maxRows, int colour,
                      int listColourValue, const std::string& thirdLabel,
                      const std::vector<std::string>& items, const std::vector<int>& helpItems,
                      int initialIndex) {
  ListChoice result{initialIndex, 0};
  MonochromeColours(session, colour, colour);
  if (!ScreenSaved(session)) return result;
  std::vector<std::string> shown;
  for (const std::string& item : items) shown.push_back("  " + item);
  int count = static_cast<int>(items.size());
  int w = std::max(Longest(shown), static_cast<int>(title.size()) + 8);
  int m = std::max(std::min(maxRows, count), 1);
  OpenCenteredWindow(session, w + 11, m + 8, colour, true);
  WindowTitle(session, title);
  ScopedToolkitOption listColour(session, ToolkitOptionId::kListColour, listColourValue);
  CreateFieldTable(session, 3, 1);
  AddList(session, 2, 1, w + 2, m, shown, std::max(initialIndex - 1, 0));
  WindowPrint(session, 3, m + 3, kShadowColour, std::string(static_cast<size_t>(w + 4), '\xDF'));
  for (int r = 2; r <= m + 2; ++r) WindowPrint(session, w + 6, r, kShadowColour, "\xDB");
  AddOkButton(session, (w + 8) / 3 - 4, m + 5, colour);
  std::string third = thirdLabel.empty() ? "< Cancel >" : thirdLabel;
  AddPlainButton(session, (2 * w + 16) / 3 - 5, m + 5, third, colour);
  int window = session.screen.windowDepth;
  ListPassPrompt(session, 1, helpItems, third);
  RunModalLoop(session, window, {}, [&] {
    const DialogEvent ev = RunDialog(session);
    ListPassPrompt(session, ev.field, helpItems, third);
    const bool chosen = ev.action == 1;
    const ListChoice taken{FieldChoice(session, 1) + 1, 0};
    const ListChoice left{initialIndex, -1};
    // An empty list has nothing to accept: OK and Enter leave it like Cancel.
    if (chosen && count == 0 && ev.field != 3) {
      result = left;
    } else if (chosen && ev.field == 1 && (!ev.byMouse || IsDoubleClick(session))) {
      result = taken;
    } else if (chosen && ev.field == 2) {
      result = taken;
    } else if ((chosen && ev.field == 3) || ev.key == kEsc) {
      result = left;
    } else {
      return ModalPass{false, ev.key};
    }
    return ModalPass{true, ev.key};
  });
  CloseWindow(session);
  RestoreScreen(session);
  return result;
}

int InputDecimalBox(Session& session, const std::string& title, const std::string& label,
                    int windowColour, int buttonColour, int okColumn, int cancelColumn, int width,
                    int minimum, int maximum, int value) {
  InputBox box{title,
               label,
               windowColour,
               buttonColour,
               okColumn,
               cancelColumn,
               width,
               InputKind::kDecimal,
               false,
               DIGITS_DECIMAL,
               std::to_string(value),
               true,
               minimum,
               maximum};
  TextInput input = RunInputBox(session, box);
  if (input.status != 0) return value;
  return static_cast<int>(std::min<long long>(DecimalValue(input.text), INT32_MAX));
}

HexInput InputHexBox(Session& session, const std::string& title, const std::string& label,
                     int windowColour, int buttonColour, int okColumn, int cancelColumn, int width,
                     int32_t value) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%0*X", std::clamp(width, 1, 8),
                static_cast<unsigned>(static_cast<uint32_t>(value)));
  InputBox box{title, label,           windowColour, buttonColour, okColumn, cancelColumn,
               width, InputKind::kHex, false,        DIGITS_HEX,   digits};
  TextInput input = RunInputBox(session, box);
  if (input.status != 0) return HexInput{value, input.status};
  return HexInput{HexToValue(input.text), 0};
}

TextInput InputTextBox(Session& session, const std::string& title, const std::string& label,
                       int windowColour, int buttonColour, int okColumn, int cancelColumn,
                       int width, bool caseFlag, const std::string& allowedCharacters,
                       const std::string& initialText) {
  InputBox box{title,        label, windowColour,     buttonColour, okColumn,
               cancelColumn, width, InputKind::kText, caseFlag,     allowedCharacters,
               initialText};
  return RunInputBox(session, box);
}

namespace {

// The option fields in one radio group, then OK and Cancel; returns their order and kinds.
struct OptionListFields {
  std::string order = "  ";
  std::string kinds = "  ";
  int ok = 0;
  int cancel = 0;
};
OptionListFields DefineOptionList(Session& session, const std::vector<std::string>& labels,
                                  int initialIndex, int width, int colour, int okColumn,
                                  int cancelColumn) {
  OptionListFields fields;
  int count = static_cast<int>(labels.size());
  CreateFieldTable(session, count + 2, initialIndex);
  for (int k = 1; k <= count; ++k) {
    AddOption(session, 2, k, labels[k - 1], k == initialIndex, 1);
    // Two digits of the option's number (a list holds fewer than 100 options).
    fields.order += static_cast<char>('0' + k / 10 % 10);
    fields.order += static_cast<char>('0' + k % 10);
    fields.kinds += "RR";
  }
  fields.order += "  ";
  bool callerColumns = okColumn != 0 && cancelColumn != 0;
  fields.ok =
      AddOkButton(session, callerColumns ? okColumn : (width - 2) / 3 - 4, count + 3, colour);
  fields.cancel = AddPlainButton(session, callerColumns ? cancelColumn : 2 * (width - 2) / 3 - 5,
                                 count + 3, "< Cancel >", colour);
  SetCurrentField(session, std::clamp(initialIndex, 1, std::max(count, 1)));
  return fields;
}

// Runs the option list until it is accepted (true) or left.
bool RunOptionList(Session& session, const OptionListFields& fields, int count) {
  auto prompt = [&](int field) {
    ShowPrompt(session, field == fields.ok       ? PROMPT_OK
                        : field == fields.cancel ? PROMPT_CANCEL
                                                 : PROMPT_OPTION);
  };
  int window = session.screen.windowDepth;
  int lastActioned = 0;
  prompt(CurrentField(session));
  bool accepted = false;
  RunModalLoop(session, window, {}, [&] {
    const DialogEvent ev = RunDialog(session);
    prompt(ev.field);
    const bool onOption = ev.field >= 1 && ev.field <= count;
    if ((ev.action == 1 && ev.field == fields.cancel) || ev.key == kEsc) return ModalPass{true, 0};
    const bool again = ev.action == 1 && onOption && ev.field == lastActioned;
    if (ev.action == 1 && onOption) lastActioned = ev.field;
    if ((ev.action == 1 && ev.field == fields.ok) || ev.key == kEnter || again) {
      accepted = true;
      return ModalPass{true, 0};
    }
    if (ev.key != kF1 && ev.key != 0 && !ev.keyUsed && ev.key != kSpace)
      MoveInOptionGroups(session, ev.key, fields.order, fields.kinds, ev.field, count + 2);
    return ModalPass{false, ev.key};
  });
  return accepted;
}

}  // namespace

int OptionListDialog(Session& session, const std::string& title, int titleColour, int windowColour,
                     int okColumn, int cancelColumn, const std::vector<std::string>& labels,
                     int initialIndex) {
  if (!ScreenSaved(session)) return initialIndex;
  MonochromeColours(session, titleColour, windowColour);
  int count = static_cast<int>(labels.size());
  int width = std::max(Longest(labels) + 10, static_cast<int>(title.size()) + 8);
  OpenCenteredWindow(session, width, count + 6, windowColour, true);
  WindowTitle(session, title, titleColour);
  OptionListFields fields =
      DefineOptionList(session, labels, initialIndex, width, windowColour, okColumn, cancelColumn);
  DisableTabKeys(session);
  int result = initialIndex;
  if (RunOptionList(session, fields, count)) {
    for (int k = count; k >= 1; --k)
      if (FieldState(session, k)) result = k;
  }
  EnableTabKeys(session);
  CloseWindow(session);
  RestoreScreen(session);
  return result;
}
