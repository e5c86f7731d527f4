// The "Fill RAM" dialog of the types that fill a block: begin address, block size and fill
// byte, each put back to its first text when it is found blank.
#include <algorithm>
#include <array>

#include "operations/ram_operations.h"
#include "screen/dialog.h"
#include "screen/keys.h"
#include "screen/prompts.h"
#include "screen/toolkit.h"
#include "session/help_items.h"
#include "session/session.h"
#include "text/text_helpers.h"

namespace {

constexpr int kFillRamHelp = help::kFillOrClearRAM;
constexpr int kOkHelp = help::kOKButton;
constexpr int kCancelHelp = help::kCancelButton;
constexpr int kWidth = 34;
constexpr int kHeight = 8;
constexpr int kLabelWidth = 15;

struct FillEntry {
  const char* label;
  int width;
  const char* initial;
};
constexpr std::array<FillEntry, 3> kFillEntries{{
    {"Begin Address:", 6, "000000"},
    {"Block Size:", 6, "000000"},
    {"Fill Data:", 2, "00"},
}};

// Fields 1 to 3 are the entries in table order.
bool RestoreIfBlank(Session& session, int field) {
  if (field < 1 || field > static_cast<int>(kFillEntries.size())) return true;
  if (!EntryValue(session, field).empty()) return true;
  SetFieldText(session, field, kFillEntries[static_cast<std::size_t>(field - 1)].initial);
  DrawField(session, field);
  return false;
}

std::string WithoutBlanks(std::string text) {
  std::erase(text, ' ');
  return text;
}

}  // namespace

int FillRamDialog(Session& session, FillRamValues& values) {
  int colour = session.screen.dialogColour;
  OpenDialog(session, "Fill RAM", kWidth, kHeight, colour);
  for (std::size_t e = 0; e < kFillEntries.size(); ++e) {
    const FillEntry& entry = kFillEntries[e];
    AddEntry(session, 2, static_cast<int>(e) + 1, PadRight(entry.label, kLabelWidth), entry.width,
             kEntryUpper, DIGITS_HEX, entry.initial);
  }
  Dialog dialog;
  dialog.helpItem = kFillRamHelp;
  dialog.okField = AddOkButton(session, 6, kHeight - 3, colour);
  dialog.cancelField = AddPlainButton(session, 17, kHeight - 3, "< Cancel >", colour);
  dialog.fieldHelp = {kFillRamHelp, kFillRamHelp, kFillRamHelp, kOkHelp, kCancelHelp};
  dialog.validate = RestoreIfBlank;
  SetNavigationKey(session, 3, kDown);
  SetNavigationKey(session, 4, kUp);
  int status = RunDialogLoop(session, dialog);
  SetNavigationKey(session, 3, 0);
  SetNavigationKey(session, 4, 0);
  if (status == 0) {
    values.begin = WithoutBlanks(EntryValue(session, 1));
    values.size = WithoutBlanks(EntryValue(session, 2));
    values.data = ZeroPad(WithoutBlanks(EntryValue(session, 3)), 2);
  }
  CloseDialog(session, dialog);
  return status;
}
