// The 71 x 11 transfer dialog of the Data menu's transfers.
#include "transfer/transfer_dialog.h"

#include "screen/dialog.h"
#include "screen/file_name_check.h"
#include "screen/keys.h"
#include "screen/prompts.h"
#include "screen/toolkit.h"
#include "session/session.h"
#include "text/text_helpers.h"
#include "transfer/formats.h"

namespace {

constexpr int kNameWidth = 64;
constexpr int kLabelWidth = 25;
constexpr char kDownArrow = 25;

struct TransferFields {
  int name = 0;
  int format = 0;
  int16_t code = 0;
  bool chosen = false;  // a format was picked in this dialog: shown with two digits
};

std::string FormatButtonText(const Session& session, const TransferFields& f) {
  return PadRight(FormatLabel(session, f.code, f.chosen), kLabelWidth) + " " + kDownArrow;
}

void ChooseFormat(Session& session, TransferFields& f) {
  (void)SelectFormat(session, f.code);
  f.chosen = true;
  FieldAt(session, f.format).label = FormatButtonText(session, f);
  DrawField(session, f.format);
}

// A name that is not a good DOS name is emptied and the user kept in its field.
bool CheckName(Session& session, const Dialog& dialog, int nameField, int field) {
  if (field != nameField || CurrentField(session) == dialog.cancelField) return true;
  std::string name = Trim(FieldText(session, nameField));
  if (name.empty()) return true;
  if (ValidateFileName(session, name, "", false, true)) {
    SetFieldText(session, nameField, FitText(name, kNameWidth));
    return true;
  }
  SetFieldText(session, nameField, "");
  return false;
}

bool Accepting(const Dialog& dialog, const DialogEvent& ev) {
  if (ev.field == dialog.cancelField) return false;
  return ev.key == kEnter || (ev.action == 1 && ev.field == dialog.okField);
}

}  // namespace

bool TransferDialog(Session& session, bool hostMode, const std::string& title) {
  int colour = session.screen.dialogColour;
  std::string& text = hostMode ? session.options.hostCommand : session.options.lastDataFile;
  OpenDialog(session, title, 71, 11, colour);
  TransferFields f;
  f.code = session.parameters.ioFormat;
  WindowPrint(session, 2, 1, colour, hostMode ? "Host Command" : "Data File");
  if (hostMode) {
    f.name = AddEntry(session, 2, 2, "", kNameWidth, kEntryAsTyped, "", FitText(text, kNameWidth));
  } else {
    f.name = AddFileNameEntry(session, 2, 2, "", kNameWidth, FitText(text, kNameWidth));
  }
  WindowPrint(session, 2, 4, colour, "I/O Format");
  f.format = AddPlainButton(session, 2, 5, FormatButtonText(session, f), colour);
  Dialog dialog;
  dialog.helpItem = session.run.helpItem;
  dialog.okField = AddOkButton(session, 21, 8, colour);
  dialog.cancelField = AddPlainButton(session, 39, 8, "< Cancel >", colour);
  if (!hostMode) {
    FileNameField file;
    file.field = f.name;
    file.checkName = false;  // checked below, which also empties a bad name
    dialog.fileFields.push_back(file);
    dialog.validate = [&dialog, &f](Session& s, int field) {
      return CheckName(s, dialog, f.name, field);
    };
  }
  dialog.onEvent = [&](Session& s, const DialogEvent& ev) {
    bool pick = ev.key == kF2 || ev.key == kSpace || (ev.byMouse && ev.action == 1);
    if (ev.field == f.format && pick) {
      ChooseFormat(s, f);
      return DialogStep::kHandled;
    }
    // A data file must be named: Enter or OK with a blank name keeps the dialog open.
    if (!hostMode && Accepting(dialog, ev) && Trim(FieldText(s, f.name)).empty()) {
      SetCurrentField(s, f.name);
      return DialogStep::kHandled;
    }
    return DialogStep::kDefault;
  };
  // Up and Down move between the fields like Tab and Shift-Tab, in this dialog only.
  int savedNext = NavigationKey(session, 3);
  int savedPrevious = NavigationKey(session, 4);
  SetNavigationKey(session, 3, kDown);
  SetNavigationKey(session, 4, kUp);
  bool accepted = RunDialogLoop(session, dialog) == 0;
  SetNavigationKey(session, 3, savedNext);
  SetNavigationKey(session, 4, savedPrevious);
  if (accepted) {
    text = Trim(FieldText(session, f.name));
    session.parameters.ioFormat = f.code;
  }
  CloseDialog(session, dialog);
  return !accepted;
}
