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
