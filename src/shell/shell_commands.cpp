// The commands that belong to the shell itself.
#include "shell/shell_commands.h"

#include <string>

#include "catalogue/select_device_dialog.h"
#include "files/file_access.h"
#include "screen/boxes.h"
#include "screen/screen_draw.h"
#include "screen/status_line.h"
#include "screen/window_stack.h"
#include "session/session.h"
#include "session/startup_tables.h"
#include "settings/default_parameters.h"
#include "settings/setup_file.h"
#include "shell/main_screen.h"
#include "shell/menu_tables.h"
#include "shell/startup_seams.h"

// Carries out the commands that act on the whole program: restoring defaults, choosing a device,
// the sign-on box and leaving. Each works directly on the session, and leaving only sets a flag
// for the loops to see.
void RestoreDefaultsCommand(Session& session) {
  int choice = ConfirmBox(session, "", "Are you sure you want to restore defaults?", "< OK >",
                          "< Cancel >", 79, 71, 2);
  // Answer 1 goes ahead; anything else leaves the parameters untouched.
  if (choice != 1) return;
  RestoreDefaultParameters(session);
  MessageBox(session, "", "All parameters set to default values", "< OK >", 47, 47);
}

void SelectDeviceMenuCommand(Session& session) {
  HighlightMenuTitle(session, kSetupMenu);
  SelectDeviceCommand(session);
}

void ShowAbout(Session& session) {
  session.run.helpItem = -1;
  std::string text = "              Chipmate";
  text += CR;
  text += "  PC/Programmer Interface Software";
  text += CR;
  text += "            Version " + std::string(kVersionText);
  text += CR;
  text += CR;
  text += kMakerNotice;
  MessageBox(session, "", text, "< OK >", 47, 47);
}

void ExitProgram(Session& session) {
  ShutDownSerialKit(session);
  ShowPrompt(session, "Saving setup...");
  // A failed save is reported but does not stop the exit. The report comes before the windows are
  // closed and the screen is blanked.
  if (SaveSetupFile(session) != 0) {
    ReportFileError(session, kSetupStoreAction);
    // A script must not take a run whose settings were lost for a clean one; a Task's own
    // failure status says more and stays.
    if (session.run.exitStatus == 0) session.run.exitStatus = kExitSetupNotSaved;
  }
  while (session.screen.windowDepth > 0) CloseWindow(session);
  ScreenBlank(session.cells, 1, 1, 80, 25, 7);
  // Blanking changes only the cell buffer; this call hands it to the console.
  session.console.Present(session.cells);
  // RunScreenPhase calls ExitProgram only while this flag is unset, so an exit chosen from the
  // menu does not save and close down twice.
  session.shell.exitRequested = kTrue;
}
