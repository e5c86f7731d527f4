// The start-up sequence up to the main screen.
#include "shell/startup.h"

#include <algorithm>

#include "catalogue/type_files.h"
#include "files/program_files.h"
#include "link/programmer_profile.h"
#include "screen/boxes.h"
#include "screen/file_name_check.h"
#include "screen/screen_draw.h"
#include "screen/status_line.h"
#include "screen/window_stack.h"
#include "session/session.h"
#include "session/startup_tables.h"
#include "settings/programmer_type_table.h"
#include "settings/setup_file.h"
#include "settings/status_window.h"
#include "shell/command_line.h"
#include "shell/main_menu.h"
#include "shell/main_screen.h"
#include "shell/shell_commands.h"
#include "shell/startup_seams.h"
#include "shell/startup_tables.h"

namespace {

constexpr int16_t kMonochromeDisplay = 3;

// The stored device must still be in the device lists of the programmer type.
void CheckStoredDevice(Session& session) {
  std::string& name = session.options.deviceName;
  if (name.rfind("F/P", 0) == 0) {
    session.run.familyPinoutCode = name.size() > 4 ? name.substr(4) : std::string();
    return;
  }
  if (name.empty() || session.options.deviceVariant != 0) return;
  std::string code;
  if (!session.run.deviceListsPresent) {
    // The loader that failed has said why, naming its file; the effect needs no box of its own.
    if (session.run.pendingMessage.empty())
      session.run.pendingMessage = "Error loading device file ~0566";
  } else if (LookUpStoredDevice(session, name, code)) {
    session.run.familyPinoutCode = code;
    return;
  }
  name.clear();
  session.run.familyPinoutCode.clear();
}

bool HasControlCharacters(const std::string& text) {
  return std::any_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

// Names and commands read from the file reach file names, the programmer and the host: a
// name that would be refused if typed, or a command holding control characters (a CR or ESC
// would put the exchange out of step), goes back to its default. True when one did.
bool ResetUnsafeSetupFields(Session& session) {
  const SystemOptions defaultOptions{};
  SystemOptions& o = session.options;
  bool reset = false;
  for (auto field : {&SystemOptions::logFileName, &SystemOptions::taskDatabaseFile,
                     &SystemOptions::lastDataFile, &SystemOptions::terminalProgram}) {
    std::string name = o.*field;
    if (name.empty() || ValidateFileName(session, name, "", false, false)) continue;
    o.*field = defaultOptions.*field;
    reset = true;
  }
  if (HasControlCharacters(o.hostCommand)) {
    o.hostCommand = defaultOptions.hostCommand;
    reset = true;
  }
  for (std::string& command : session.parameters.customCommands) {
    if (!HasControlCharacters(command)) continue;
    command.clear();
    reset = true;
  }
  return reset;
}

}  // namespace

void LoadSetupAtStartup(Session& session, std::string_view cmfiles, std::ostream& console) {
  session.run.filesDirectory = FilesDirectoryFrom(cmfiles);
  SettingsRecord record;
  int status = ReadSetupFile(session, record);
  if (status == 0) {
    int16_t type = RecordInt16(record, kRecordProgrammerType);
    if (!IsSelectableType(session.tables, type)) {
      type = kDefaultProgrammerType;
      SetRecordInt16(record, kRecordProgrammerType, type);
    }
    session.options.programmerType = type;
  }
  console << "\n" << kSignOnText << kVersionText << "\n\nInitializing ...\n";
  console.flush();
  if (ApplyProgrammerTypeAndFiles(session) != 0) {
    // Only a type without a profile fails, and the setup record never gets that far.
    session.options.programmerType = kDefaultProgrammerType;
    (void)ApplyProgrammerTypeAndFiles(session);
  }
  if (status == 9) {
    session.run.pendingMessage = "Error reading setup file CM.SET- defaults installed~0591";
  } else if (status == 10) {
    session.run.pendingMessage = "Bad data in setup file CM.SET- defaults installed~0592";
  }
  if (status != 0) return;
  ApplySetupRecord(session, record, true);
  if (ResetUnsafeSetupFields(session))
    session.run.pendingMessage = "Bad data in setup file CM.SET- defaults installed~0592";
  session.parameters.ioFormat =
      CheckedTranslationFormat(session.capabilities, session.parameters.ioFormat);
  CheckStoredDevice(session);
}

void RunConsolePhase(Session& session, const CommandLine& line, std::string_view cmfiles,
                     std::ostream& console) {
  // Memory is no concern here: the tables are ordinary members of the session.
  InstallErrorBoxes(session);
  session.run.ioError = kFalse;
  BuildStartupTables(session);
  BuildOtherStartupTables(session);
  ApplyCommandLine(line, session.run);
  session.run.startCursorRow = 1;
  InitialiseToolkit(session);
  session.screen.windowDepth = 0;
  session.screen.screenSaveDepth = 0;
  FillProgrammerTypeValid(session.tables);
  LoadSetupAtStartup(session, cmfiles, console);
  InitialiseSerialPorts(session);
  session.run.programmerContacted = kFalse;
  if (line.monochrome) session.options.displayType = kMonochromeDisplay;
  ApplyColours(session);
}

void DrawMainScreen(Session& session) {
  OpenWindow(session, 1, 2, 80, 25, 23, kDesktopColour, false);
  ScreenFill(session.cells, 1, 2, 80, 25, kDesktopFill, kDesktopColour);
  DrawTitleLine(session);
  session.screen.statusPrompt.clear();
  ScreenBlank(session.cells, 1, 25, 80, 25, kStatusColour);
  ShowHelpMarker(session);
  session.run.deviceCount = 0;
  DrawStatusFrame(session);
  RefreshStatusWindow(session);
  DrawSystemPicture(session, true);
}

void RebuildMainScreen(Session& session) {
  while (session.screen.windowDepth > 0) CloseWindow(session);
  DrawMainScreen(session);
}

void RunScreenPhase(Session& session) {
  DrawMainScreen(session);
  if (!session.run.commandLineTask.empty()) {
    RunCommandLineTask(session);
  } else if (session.run.productionMode) {
    RunProductionLoop(session);
  } else {
    MainMenuLoop(session);
  }
  if (!session.shell.exitRequested) ExitProgram(session);
}
