// The commands of the Options menu and what the menu does after each dialog.
#include "shell/option_commands.h"

#include <string>

#include "catalogue/type_files.h"
#include "link/programmer_profile.h"
#include "screen/display.h"
#include "screen/file_selection.h"
#include "screen/input_dialogs.h"
#include "screen/toolkit_menu.h"
#include "session/session.h"
#include "settings/option_dialogs.h"
#include "settings/status_window.h"
#include "shell/main_screen.h"
#include "shell/menu_tables.h"
#include "shell/startup.h"
#include "shell/startup_seams.h"

// Runs the option dialogs and carries out what a changed setting calls for. Most commands keep the
// old value, let a dialog supply a new one and compare the two, so that an unchanged setting
// causes no port set-up or redraw. Changes that affect the menus or the screen leave redrawMenus
// set.
void ProgrammerTypeCommand(Session& session) {
  int16_t previous = session.options.programmerType;
  int16_t type = previous;
  ProgrammerTypeDialog(session, false, type);
  if (type == previous) return;
  session.options.programmerType = type;
  // The new type has to be in the options before this call, which is given nothing but the
  // session. On failure the former type is put back and applied again, and the device and Task
  // stay as they were.
  if (ApplyProgrammerTypeAndFiles(session) != 0) {
    session.options.programmerType = previous;
    (void)ApplyProgrammerTypeAndFiles(session);
    return;
  }
  session.run.programmerContacted = kFalse;
  // The menu conditions read the capabilities, so pull-downs built for the former type may no
  // longer fit.
  session.shell.redrawMenus = kTrue;
  BeginMenuCommand(session, kOptionsMenu);
  DrawSystemPicture(session, false);
  // The device, its family/pinout code and the Task were chosen under the former type, so all
  // three are dropped, and only once the new type has been applied.
  session.options.deviceName.clear();
  session.run.familyPinoutCode.clear();
  session.run.currentTaskName.clear();
}

namespace {

// The settings parameter refers to the field in the session's options, so the dialog edits it in
// place. The earlier text must therefore be a true copy, or the comparison would never find a
// difference.
void PortCommand(Session& session, const std::string& title, std::string& settings) {
  std::string before = settings;
  PortSettingsDialog(session, title, settings);
  if (settings != before) InitialiseSerialPorts(session);
}

}  // namespace

void ProgrammerPortCommand(Session& session) {
  PortCommand(session, "Programmer Port", session.options.programmerPortSettings);
}

void HostPortCommand(Session& session) {
  PortCommand(session, "Host Port", session.options.hostPortSettings);
}

// The answer goes straight into the options, with no comparison and no new set-up of the ports.
void IoTimeoutCommand(Session& session) {
  int colour = session.screen.dialogColour;
  session.options.ioTimeoutSeconds = static_cast<int16_t>(
      InputDecimalBox(session, "I/O Timeout", "Timeout (seconds): ", colour, colour, 4, 14, 2, 0,
                      99, session.options.ioTimeoutSeconds));
}

void SumcheckDigitsCommand(Session& session) {
  int colour = session.screen.dialogColour;
  // The bounds 4 and 8 are also written out in the prompt; change both together.
  session.options.sumcheckDigits = static_cast<int16_t>(
      InputDecimalBox(session, "Sumcheck Digits", "Maximum number of digits (4-8): ", colour,
                      colour, 9, 22, 1, 4, 8, session.options.sumcheckDigits));
}

void TerminalEmulationCommand(Session& session) {
  std::string before = session.options.terminalProgram;
  // The no-file choice (an emptied name) means the internal VT100 emulator.
  std::string result;
  // A non-zero result leaves the stored program as it was. An emptied name comes back with result
  // 0 and is stored like any other.
  if (SelectFile(session, before, "*.*", "", "Terminal emulation program", true,
                 "NO FILE- internal VT100 emulator will be used", result) != 0)
    return;
  session.options.terminalProgram = result;
  if (result == before) return;
  BeginMenuCommand(session, kOptionsMenu);
  // The External Terminal Emulator item is shown only for a non-empty name, so going from no file
  // to a named one adds it to the Utilities pull-down.
  session.shell.redrawMenus = kTrue;
}

void DisplayTypeCommand(Session& session) {
  int16_t before = session.options.displayType;
  DisplayTypeDialog(session);
  if (session.options.displayType == before) return;
  BeginMenuCommand(session, kOptionsMenu);
  // The menu is closed first because RebuildMainScreen closes windows until none is open. The
  // colours are applied before it so that they are in place when the screen is drawn again.
  CloseMenu(session);
  ApplyDisplayColours(session);
  RebuildMainScreen(session);
  session.shell.redrawMenus = kTrue;
}

// Nothing follows the dialog here: neither a redraw nor a set-up step.
void PreferencesCommand(Session& session) {
  PreferencesDialog(session);
}
