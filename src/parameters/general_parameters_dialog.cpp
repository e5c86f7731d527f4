// General Parameters: verify passes, custom commands and security option on the left, the
// reject count and the programmer's on/off options on the right.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "parameters/parameter_dialog_parts.h"
#include "parameters/parameter_dialogs.h"
#include "screen/dialog.h"
#include "screen/keys.h"
#include "screen/prompts.h"
#include "screen/toolkit.h"
#include "session/session.h"
#include "text/text_helpers.h"

namespace {

constexpr int kCommandWidth = 20;
constexpr int kSecurityWidth = 5;
constexpr int kRightColumn = 29;

// An on/off option of the right column and the value it stores when on.
struct OptionBox {
  bool shown;
  const char* label;
  int helpItem;
  int16_t* value;
  int16_t onValue;  // 1 for the 0/1 options, -1 for the flags
  int field = 0;
};

// Fields of one run of the dialog (0 when not shown).
struct GeneralLayout {
  int verifyTwo = 0, verifyOne = 0;
  std::array<int, 3> commands{};
  int security = 0;
  int rejectMaker = 0, rejectSingle = 0;
  std::vector<OptionBox> boxes;
};

bool IsCommandField(const GeneralLayout& l, int field) {
  return field != 0 && std::find(l.commands.begin(), l.commands.end(), field) != l.commands.end();
}

// Blanks trimmed and reduced to one, then blank commands moved behind the others. Returns
// whether a gap was closed; the field of the first blank command goes to firstBlank.
bool TidyCommands(Session& session, const GeneralLayout& l, int& firstBlank) {
  std::array<std::string, 3> texts;
  for (int k = 0; k < 3; ++k) {
    texts[k] = PadRight(ReplaceAll(EntryValue(session, l.commands[k]), "  ", " "), kCommandWidth);
  }
  bool moved = CompactList(texts, 3, kCommandWidth);
  firstBlank = 0;
  for (int k = 0; k < 3; ++k) {
    SetFieldText(session, l.commands[k], texts[k]);
    if (firstBlank == 0 && Trim(texts[k]).empty()) firstBlank = l.commands[k];
  }
  return moved;
}

void TidyFields(Session& session, const GeneralLayout& l, bool focusOnCommand) {
  int firstBlank = 0;
  if (TidyCommands(session, l, firstBlank) && focusOnCommand && firstBlank != 0)
    SetCurrentField(session, firstBlank);
  if (l.security != 0 && EntryValue(session, l.security).empty())
    SetFieldText(session, l.security, "0");
}

}  // namespace

void GeneralParametersDialog(Session& session, const GeneralParameterFields& v) {
  if (!BeginParameterDialog(session)) return;
  const ProgrammerCapabilities& c = session.capabilities;
  GeneralLayout l;
  l.boxes = {
      {c.offersElectronicId != kFalse, "Electronic ID Checking", 225, &v.electronicIdCheck, 1},
      {c.offersBulkErase != kFalse, "Bulk Erase of EE Devices", 226, &v.bulkEraseEE, 1},
      {c.offersFromMaster != kFalse, "Program/Verify from Master", 227, &v.programFromMaster, -1},
      {c.offersSpecialData != kFalse, "Enable Special Data", 228, &v.enableSpecialData, -1},
      {c.offersContinuity != kFalse, "Continuity Checking", 229, &v.continuityCheck, -1},
  };
  bool verifyShown = c.offersVerifyPasses != kFalse;
  bool securityShown = c.offersSecurityOption != kFalse;
  bool rejectShown = c.offersRejectCount != kFalse;
  bool anyRight = rejectShown || std::any_of(l.boxes.begin(), l.boxes.end(),
                                             [](const OptionBox& b) { return b.shown; });

  // Rows of the left and the right column, from row 1, a blank row between blocks.
  int leftLast = (verifyShown ? 4 : 0) + 4 + (securityShown ? 2 : 0);
  int boxCount = static_cast<int>(
      std::count_if(l.boxes.begin(), l.boxes.end(), [](const OptionBox& b) { return b.shown; }));
  int rightLast = boxCount > 0 ? (rejectShown ? 4 : 0) + boxCount : (rejectShown ? 3 : 0);
  int last = std::max(leftLast, rightLast);
  int width = c.offersFromMaster != kFalse ? 63 : (anyRight ? 61 : 30);
  int colour = session.screen.dialogColour;
  int firstField = verifyShown && v.verifyPasses != 2 ? 2 : 1;
  OpenDialog(session, "General Parameters", width, last + 6, colour, firstField);

  Dialog dialog;
  dialog.helpItem = session.run.helpItem;
  std::vector<int>& help = dialog.fieldHelp;
  int row = 1;
  if (verifyShown) {
    WindowPrint(session, 1, row, colour, "Verify Passes");
    l.verifyTwo = AddOption(session, 3, row + 1, "Two, Vcc low/high", v.verifyPasses == 2, 1);
    l.verifyOne = AddOption(session, 3, row + 2, "One, Vcc nominal", v.verifyPasses != 2, 1);
    AddOrderGroup(dialog, {l.verifyTwo, l.verifyOne}, true);
    help.insert(help.end(), {221, 221});
    row += 4;
  }
  WindowPrint(session, 1, row, colour, "Custom Commands");
  for (int k = 0; k < 3; ++k) {
    std::string label = std::string(1, static_cast<char>('1' + k)) + ":";
    l.commands[k] = AddEntry(session, 3, row + 1 + k, label, kCommandWidth, kEntryAsTyped, "",
                             v.customCommands[k]);
    help.push_back(222);
  }
  row += 5;
  if (securityShown) {
    l.security = AddEntry(session, 1, row, "Security Option:", kSecurityWidth, kEntryAsTyped,
                          DIGITS_DECIMAL, NumberText(v.securityOption));
    help.push_back(223);
  }
  row = 1;
  if (rejectShown) {
    WindowPrint(session, kRightColumn, row, colour, "Reject Count");
    l.rejectMaker = AddOption(session, kRightColumn + 2, row + 1, "Manufacturer-Specified",
                              v.rejectCountOption != 1, 2);
    l.rejectSingle =
        AddOption(session, kRightColumn + 2, row + 2, "Single Pulse", v.rejectCountOption == 1, 2);
    AddOrderGroup(dialog, {l.rejectMaker, l.rejectSingle}, true);
    help.insert(help.end(), {224, 224});
    row += 4;
  }
  for (OptionBox& b : l.boxes) {
    if (!b.shown) continue;
    b.field = AddCheck(session, kRightColumn, row++, b.label, *b.value != 0);
    help.push_back(b.helpItem);
  }
  int buttonRow = last + 3;
  dialog.okField = AddOkButton(session, width > 30 ? 18 : 4, buttonRow, colour);
  dialog.cancelField =
      AddPlainButton(session, width > 30 ? 35 : 14, buttonRow, "< Cancel >", colour);
  help.insert(help.end(), {10, 11});
  if (dialog.order.empty()) AddOrderGroup(dialog, {}, false);

  // Leaving a field tidies the commands; the security option is a 16-bit number, and a
  // larger one puts the previous value back.
  dialog.validate = [&](Session& s, int field) {
    if (field == 0) return true;
    TidyFields(s, l, IsCommandField(l, CurrentField(s)));
    if (field != l.security || std::stol("0" + EntryValue(s, field)) <= INT16_MAX) return true;
    SetFieldText(s, field, NumberText(v.securityOption));
    return false;
  };
  dialog.onEvent = [&](Session& s, const DialogEvent& ev) {
    if (ev.key != kEnter || !IsCommandField(l, ev.field)) return DialogStep::kDefault;
    // Enter in a custom command goes on to the next field instead of accepting.
    (void)MoveInOptionGroups(s, kTab, dialog.order, dialog.kinds, ev.field, FieldCount(s));
    return DialogStep::kHandled;
  };
  if (RunDialogLoop(session, dialog) == 0) {
    TidyFields(session, l, false);
    if (verifyShown) v.verifyPasses = FieldState(session, l.verifyTwo) ? 2 : 1;
    for (int k = 0; k < 3; ++k) v.customCommands[k] = EntryValue(session, l.commands[k]);
    if (securityShown) {
      v.securityOption = static_cast<int16_t>(std::stoi(EntryValue(session, l.security)));
    }
    if (rejectShown) v.rejectCountOption = FieldState(session, l.rejectSingle) ? 1 : 0;
    for (const OptionBox& b : l.boxes) {
      if (b.shown) *b.value = FieldState(session, b.field) ? b.onValue : 0;
    }
  }
  CloseDialog(session, dialog);
  EndParameterDialog(session);
}
