// Stand-in for the help viewer until it is built: says that help is not there yet.
#include "screen/help_viewer.h"

#include "screen/boxes.h"
#include "shell/session.h"

void ShowHelp(Session& session) {
  if (session.run.helpItem < 0 || session.screen.helpActive != kFalse) return;
  session.screen.helpActive = kTrue;
  MessageBox(session, "", "Help is not available yet", "< OK >", 47, 47);
  session.screen.helpActive = kFalse;
}
