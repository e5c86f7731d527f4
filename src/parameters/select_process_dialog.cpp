// Select Process: which device operations a processing run performs.
#include <array>

#include "parameters/parameter_dialogs.h"
#include "screen/dialog.h"
#include "screen/keys.h"
#include "screen/toolkit.h"
#include "session/help_items.h"
#include "session/session.h"

namespace {

constexpr int kBlankField = 1, kProgramField = 3, kVerifyField = 4;
constexpr std::array<const char*, 4> kLabels{"Blank Check", "Illegal Bit Check", "Program",
                                             "Verify"};

}  // namespace

void SelectProcessDialog(Session& session, Flag& blankCheck, Flag& illegalBitCheck, Flag& program,
                         Flag& verify) {
  session.run.currentTaskName.clear();
  std::array<Flag*, 4> flags{&blankCheck, &illegalBitCheck, &program, &verify};
  int colour = session.screen.dialogColour;
  OpenDialog(session, "Select Process", 27, 10, colour);
  for (int k = 0; k < 4; ++k) AddCheck(session, 2, k + 1, kLabels[k], *flags[k] != kFalse);
  Dialog dialog;
  dialog.helpItem = session.run.helpItem;
  dialog.okField = AddOkButton(session, 3, 7, colour);
  dialog.cancelField = AddPlainButton(session, 12, 7, "< Cancel >", colour);
  dialog.fieldHelp = {help::kBlankCheck, help::kIllegalBitCheck, help::kProgramVerify,
                      help::kVerify,     help::kOKButton,        help::kCancelButton};
  // Programming always verifies: the two boxes follow each other.
  dialog.onEvent = [](Session& s, const DialogEvent& ev) {
    if (ev.key != kSpace && !(ev.byMouse && ev.action == 1)) return DialogStep::kDefault;
    if (ev.field == kProgramField && FieldState(s, kProgramField))
      SetFieldState(s, kVerifyField, true);
    if (ev.field == kVerifyField && !FieldState(s, kVerifyField))
      SetFieldState(s, kProgramField, false);
    return DialogStep::kDefault;
  };
  // Down and Up also move between the fields, as Tab and Shift-Tab do, while this dialog is
  // open.
  SetNavigationKey(session, 3, kDown);
  SetNavigationKey(session, 4, kUp);
  if (RunDialogLoop(session, dialog) == 0) {
    for (int k = 0; k < 4; ++k) *flags[k] = AsFlag(FieldState(session, kBlankField + k));
  }
  SetNavigationKey(session, 3, 0);
  SetNavigationKey(session, 4, 0);
  CloseDialog(session, dialog);
}
