// Pieces the parameter dialogs share.
#include "parameters/parameter_dialog_parts.h"

#include "screen/dialog.h"
#include "screen/window_stack.h"
#include "session/session.h"

bool BeginParameterDialog(Session& session) {
  session.run.ioError = kFalse;
  SaveScreen(session);
  if (session.run.ioError) {
    RestoreScreen(session);
    return false;
  }
  session.run.statusSumcheck = "?";
  session.run.currentTaskName.clear();
  return true;
}

void EndParameterDialog(Session& session) {
  RestoreScreen(session);
}

void AddOrderGroup(Dialog& dialog, std::initializer_list<int> fields, bool radio) {
  if (dialog.order.empty()) {
    dialog.order = "  ";
    dialog.kinds = "  ";
  }
  for (int field : fields) {
    dialog.order += static_cast<char>('0' + field / 10);
    dialog.order += static_cast<char>('0' + field % 10);
    dialog.kinds += radio ? "RR" : "  ";
  }
  dialog.order += "  ";
  dialog.kinds += "  ";
}
