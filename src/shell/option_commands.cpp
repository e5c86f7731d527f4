// The commands of the Options menu and what the menu does after each dialog.
#include "shell/option_commands.h"

#include <string>

#include "link/programmer_profile.h"
#include "screen/display.h"
#include "screen/input_dialogs.h"
#include "screen/toolkit_menu.h"
#include "settings/option_dialogs.h"
#include "shell/main_screen.h"
#include "shell/menu_tables.h"
#include "shell/session.h"
#include "shell/startup.h"
#include "shell/startup_seams.h"
#include "shell/status_window.h"

void ProgrammerTypeCommand(Session& session) {
  int16_t previous = session.options.programmerType;
  int16_t type = previous;
  ProgrammerTypeDialog(session, false, type);
  if (type == previous) return;
  session.options.programmerType = type;
  if (ApplyProgrammerType(session) != 0) {
    session.options.programmerType = previous;
    (void)ApplyProgrammerType(session);
    return;
  }
  session.run.programmerContacted = kFalse;
  session.shell.redrawMenus = kTrue;
  BeginMenuCommand(session, kOptionsMenu);
  DrawSystemPicture(session, false);
  session.options.deviceName.clear();
  session.run.familyPinoutCode.clear();
  session.run.currentTaskName.clear();
}

namespace {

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

void IoTimeoutCommand(Session& session) {
  int colour = session.screen.dialogColour;
  session.options.ioTimeoutSeconds = static_cast<int16_t>(
      InputDecimalBox(session, "I/O Timeout", "Timeout (seconds): ", colour, colour, 4, 14, 2, 0,
                      99, session.options.ioTimeoutSeconds));
}

void SumcheckDigitsCommand(Session& session) {
  int colour = session.screen.dialogColour;
  session.options.sumcheckDigits = static_cast<int16_t>(
      InputDecimalBox(session, "Sumcheck Digits", "Maximum number of digits (4-8): ", colour,
                      colour, 9, 22, 1, 4, 8, session.options.sumcheckDigits));
}

void TerminalEmulationCommand(Session& session) {
  std::string before = session.options.terminalProgram;
  // A plain entry until the file selection dialog chooses files; an empty name means the
  // internal VT100 emulator.
  int colour = session.screen.dialogColour;
  TextInput input = InputTextBox(session, "Terminal emulation program", "Program: ", colour, colour,
                                 0, 0, 40, false, "", before);
  if (input.status != 0) return;
  std::string result = input.text;
  while (!result.empty() && result.back() == ' ') result.pop_back();
  session.options.terminalProgram = result;
  if (result == before) return;
  BeginMenuCommand(session, kOptionsMenu);
  session.shell.redrawMenus = kTrue;
}

void DisplayTypeCommand(Session& session) {
  int16_t before = session.options.displayType;
  DisplayTypeDialog(session);
  if (session.options.displayType == before) return;
  BeginMenuCommand(session, kOptionsMenu);
  CloseMenu(session);
  ApplyDisplayColours(session);
  RebuildMainScreen(session);
  session.shell.redrawMenus = kTrue;
}

void PreferencesCommand(Session& session) {
  PreferencesDialog(session);
}
