// Runs the command of a chosen menu item: one table row per command.
#include "shell/menu_dispatch.h"

#include "catalogue/device_list_update.h"
#include "operations/master_load.h"
#include "operations/process_devices.h"
#include "operations/programmer_setup.h"
#include "operations/ram_operations.h"
#include "parameters/parameter_dialogs.h"
#include "screen/boxes.h"
#include "screen/help_viewer.h"
#include "session/help_items.h"
#include "session/session.h"
#include "settings/session_log_dialog.h"
#include "shell/main_screen.h"
#include "shell/menu_model.h"
#include "shell/option_commands.h"
#include "shell/shell_commands.h"
#include "shell/task_menu_commands.h"
#include "shell/terminal_commands.h"
#include "transfer/formats.h"
#include "transfer/transfer_command.h"
#include "utilities/edit_ram_command.h"
#include "utilities/task_device_check.h"

namespace {

using Handler = void (*)(Session&);

constexpr int16_t kDeviceListUpdateHelp = help::kDeviceListUpdate;

// One command and the function that runs it. A handler receives the session and nothing else, so
// the menu number reaches it through session.shell.commandMenu, and fixed arguments are bound by a
// template parameter or a lambda. Such lambdas must capture nothing, or they would not convert to
// the plain function pointer.
struct CommandRow {
  MenuCommand command;
  Handler run;
};

void OpenHelpAt(Session& session, int16_t item) {
  // ShowHelp takes no item of its own, so the wanted one has to be in the run state before the
  // call.
  session.run.helpItem = item;
  ShowHelp(session);
}

// The Program menu's process commands, each with its forced operations.
template <int kChoice>
void ProcessCommand(Session& session) {
  // The choice is a template argument, so each one yields a separate function that fits the table.
  // The menu number read here was stored by RunMenuCommand just before.
  BeginMenuCommand(session, session.shell.commandMenu);
  ProcessDevices(session, kChoice);
}

void LoadFromMasterCommand(Session& session) {
  // The pull-down is closed and the title marked before the load starts. A handler returns
  // nothing, so the load's result is dropped.
  BeginMenuCommand(session, session.shell.commandMenu);
  (void)LoadRamFromMaster(session, false);
}

// Confirms first: the update rewrites the device file from the programmer's list.
void DeviceListUpdateCommand(Session& session) {
  BeginMenuCommand(session, session.shell.commandMenu);
  // Set before the box opens, replacing the help item that the main loop had set for the menu
  // entry.
  session.run.helpItem = kDeviceListUpdateHelp;
  // Result 1 stands for the first button, OK; with anything else the command ends and the device
  // list is not updated.
  if (ConfirmBox(session, "", "Are you sure you want to update the device list?", "< OK >",
                 "< Cancel >", 79, 71, 2) != 1) {
    return;
  }
  // The query is handed over as a function, not called here.
  UpdateDeviceList(session, QuerySystemConfiguration);
}

template <int kKind>
void DataTransferCommand(Session& session) {
  // Serves the three transfer commands, which differ in kKind alone.
  BeginMenuCommand(session, session.shell.commandMenu);
  TransferCommand(session, kKind);
}

// A command on the Data menu that works on the programmer's RAM.
template <void (*kRun)(Session&)>
void RamCommand(Session& session) {
  // Wraps a function that takes just the session, so the menu steps need not be repeated for every
  // RAM command. The function is a template argument, which makes each wrapper a handler of its
  // own.
  BeginMenuCommand(session, session.shell.commandMenu);
  kRun(session);
}

// Select Process, then the Program menu's first item names the new process.
void SelectProcessCommand(Session& session) {
  // This handler does not call BeginMenuCommand; MainMenuTurn closes the menu after the command
  // returns.
  ProgrammingParameters& p = session.parameters;
  SelectProcessDialog(session, p.processBlankCheck, p.processIllegalBitCheck, p.processProgram,
                      p.processVerify);
  session.shell.menus = BuildMenuModel(session);
}

// The one place that ties commands to code. Rows are found by their command, so their order is
// free, but with two rows for one command the first would win. Two commands may share a handler,
// as kFillRam and kClearRam do. A command without a row counts as unavailable, so a new command
// needs a row here before it can run. Rows without a handler function of their own use a lambda to
// pass the arguments that the called function needs beyond the session.
constexpr CommandRow kCommandRows[] = {
    {MenuCommand::kProcessDevices, ProcessCommand<kChoiceSelected>},
    {MenuCommand::kBlankCheckOnly, ProcessCommand<kChoiceBlankCheck>},
    {MenuCommand::kIllegalBitCheckOnly, ProcessCommand<kChoiceIllegalBitCheck>},
    {MenuCommand::kProgramVerifyOnly, ProcessCommand<kChoiceProgramVerify>},
    {MenuCommand::kVerifyOnly, ProcessCommand<kChoiceVerify>},
    {MenuCommand::kSelectProcess, SelectProcessCommand},
    {MenuCommand::kLoadFromMaster, LoadFromMasterCommand},
    {MenuCommand::kLoadFromFile, DataTransferCommand<kTransferLoadFromFile>},
    {MenuCommand::kCreateFile, DataTransferCommand<kTransferCreateFile>},
    {MenuCommand::kLoadFromHost, DataTransferCommand<kTransferLoadFromHost>},
    {MenuCommand::kViewEditRam, RamCommand<EditRamCommand>},
    {MenuCommand::kFillRam, RamCommand<FillRamCommand>},
    {MenuCommand::kClearRam, RamCommand<FillRamCommand>},
    {MenuCommand::kSplitRam, RamCommand<SplitRamCommand>},
    {MenuCommand::kShuffleRam, RamCommand<ShuffleRamCommand>},
    {MenuCommand::kFillFuseMap, RamCommand<FillFuseMapCommand>},
    {MenuCommand::kGeneralParameters,
     [](Session& s) { GeneralParametersDialog(s, GeneralFieldsOf(s.parameters)); }},
    {MenuCommand::kMemoryParameters,
     [](Session& s) { MemoryParametersDialog(s, MemoryFieldsOf(s.parameters)); }},
    {MenuCommand::kLogicParameters,
     [](Session& s) { LogicParametersDialog(s, LogicFieldsOf(s.parameters)); }},
    {MenuCommand::kSessionLogging,
     [](Session& s) { SessionLoggingDialog(s, s.options.logEnabled, s.options.logFileName); }},
    {MenuCommand::kSelectDevice, SelectDeviceMenuCommand},
    {MenuCommand::kIoFormat, [](Session& s) { SelectFormat(s, s.parameters.ioFormat); }},
    {MenuCommand::kDeviceListUpdate, DeviceListUpdateCommand},
    {MenuCommand::kRestoreDefaults, RestoreDefaultsCommand},
    {MenuCommand::kExit, ExitProgram},
    {MenuCommand::kProgrammerType, ProgrammerTypeCommand},
    {MenuCommand::kProgrammerPort, ProgrammerPortCommand},
    {MenuCommand::kHostPort, HostPortCommand},
    {MenuCommand::kIoTimeout, IoTimeoutCommand},
    {MenuCommand::kTerminalEmulation, TerminalEmulationCommand},
    {MenuCommand::kDisplayType, DisplayTypeCommand},
    {MenuCommand::kSumcheckDigits, SumcheckDigitsCommand},
    {MenuCommand::kPreferences, PreferencesCommand},
    {MenuCommand::kHelpForHelp, [](Session& s) { OpenHelpAt(s, 1500); }},
    {MenuCommand::kKeysHelp, [](Session& s) { OpenHelpAt(s, 1510); }},
    {MenuCommand::kDialogsHelp, [](Session& s) { OpenHelpAt(s, 1520); }},
    {MenuCommand::kGeneralHelpIndex, [](Session& s) { ShowHelpIndex(s, 0, "General Help Index"); }},
    {MenuCommand::kMessagesHelpIndex,
     [](Session& s) { ShowHelpIndex(s, 1, "Messages Help Index"); }},
    {MenuCommand::kAbout, ShowAbout},
    {MenuCommand::kLoadTask, [](Session& s) { TaskMenuCommand(s, 1); }},
    {MenuCommand::kEditTask, [](Session& s) { TaskMenuCommand(s, 3); }},
    {MenuCommand::kAddTask, [](Session& s) { TaskMenuCommand(s, 4); }},
    {MenuCommand::kDuplicateTask, [](Session& s) { TaskMenuCommand(s, 5); }},
    {MenuCommand::kRemoveTask, [](Session& s) { TaskMenuCommand(s, 6); }},
    {MenuCommand::kImportTask, [](Session& s) { TaskMenuCommand(s, 8); }},
    {MenuCommand::kTaskFileDeviceCheck,
     [](Session& s) {
       // Replaces the menu entry's help item before the check begins.
       s.run.helpItem = help::kTaskFileDeviceCheck;
       CheckTaskDevices(s);
     }},
    {MenuCommand::kProgrammerInterface, ProgrammerInterfaceCommand},
    {MenuCommand::kVt100HostPort, Vt100HostPortCommand},
    {MenuCommand::kVt100ProgrammerPort, Vt100ProgrammerPortCommand},
    {MenuCommand::kExternalTerminal, ExternalTerminalCommand},
    {MenuCommand::kDosShell, DosShellCommand},
};

// Searches from the top and returns a pointer into the constant table, which stays valid for the
// whole run, or null when the command has no row.
const CommandRow* RowFor(MenuCommand command) {
  for (const CommandRow& row : kCommandRows) {
    if (row.command == command) return &row;
  }
  return nullptr;
}

}  // namespace

bool CommandIsAvailable(MenuCommand command) {
  // Asks the same table that RunMenuCommand uses, so a command reported as available is also one
  // that will run.
  return RowFor(command) != nullptr;
}

void RunMenuCommand(Session& session, int menu, MenuCommand command) {
  // Must come before the handler runs, since handlers pass this number to BeginMenuCommand to mark
  // the right title. It counts from 1, like the titles of the menu bar.
  session.shell.commandMenu = menu;
  if (const CommandRow* row = RowFor(command)) {
    row->run(session);
    return;
  }
  // kNone has no row and ends silently; another command without a row gets the message box below,
  // so choosing it still has a visible answer.
  if (command == MenuCommand::kNone) return;
  MessageBox(session, "", std::string(kNotAvailableText), "< OK >", 47, 47);
}
