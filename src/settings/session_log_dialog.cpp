// The Session Data Logging dialog.
#include "settings/session_log_dialog.h"

#include "screen/dialog.h"
#include "screen/file_name_check.h"
#include "screen/toolkit.h"
#include "session/session.h"
#include "text/text_helpers.h"

namespace {

constexpr int kEnabledField = 1;
constexpr int kNameField = 3;
constexpr int kNameWidth = 64;

// A non-empty name must be a good DOS name; it comes back completed (small letters, ".log"
// added), or the field is emptied and the user kept in it.
bool CheckLogName(Session& session, const Dialog& dialog, int field) {
  if (field != kNameField || CurrentField(session) == dialog.cancelField) return true;
  std::string name = TrimRight(FieldText(session, kNameField));
  if (name.empty()) return true;
  if (ValidateFileName(session, name, ".log", false, true)) {
    SetFieldText(session, kNameField, FitText(name, kNameWidth));
    return true;
  }
  SetFieldText(session, kNameField, "");
  return false;
}

}  // namespace

void SessionLoggingDialog(Session& session, Flag& enabled, std::string& fileName) {
  int helpItem = session.run.helpItem;
  bool working = enabled != kFalse;
  int colour = session.screen.dialogColour;
  OpenDialog(session, "Session Data Logging", 71, 10, colour, working ? 1 : 2);
  WindowPrint(session, 2, 1, colour, "Data Logging:");
  AddOption(session, 17, 1, "Enabled", working, 1);
  AddOption(session, 30, 1, "Disabled", !working, 1);
  WindowPrint(session, 2, 3, colour, "Log File");
  AddFileNameEntry(session, 2, 4, "", kNameWidth, FitText(fileName, kNameWidth));
  Dialog dialog;
  dialog.helpItem = helpItem;
  dialog.okField = AddOkButton(session, 21, 7, colour);
  dialog.cancelField = AddPlainButton(session, 39, 7, "< Cancel >", colour);
  dialog.order = "  0102  ";
  dialog.kinds = "  RRRR";
  FileNameField file;
  file.field = kNameField;
  file.pattern = "*.log";
  file.requiredExtension = ".log";
  file.title = "Log File";
  file.showCurrent = true;
  file.noneText = "NO FILE";
  file.checkName = false;  // checked here, which also empties a bad name
  dialog.fileFields.push_back(file);
  dialog.validate = [&dialog](Session& s, int field) { return CheckLogName(s, dialog, field); };
  if (RunDialogLoop(session, dialog) == 0) {
    enabled = AsFlag(FieldState(session, kEnabledField));
    fileName = Trim(FieldText(session, kNameField));
  }
  CloseDialog(session, dialog);
}
