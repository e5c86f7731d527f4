// Load RAM from Master: contact, set-up, the insert prompt, "L", the error inquiry after "F",
// the RAM sumcheck and, for a Task, its comparison.
#include "operations/master_load.h"

#include "link/command_catalogue.h"
#include "link/contact.h"
#include "link/error_file.h"
#include "link/protocol.h"
#include "link/protocol_keys.h"
#include "operations/operation_sequence.h"
#include "operations/processing_screen.h"
#include "operations/programmer_setup.h"
#include "operations/socket_set.h"
#include "operations/task_sumcheck.h"
#include "screen/boxes.h"
#include "screen/display.h"
#include "screen/screen_draw.h"
#include "screen/status_line.h"
#include "screen/toolkit.h"
#include "screen/window_stack.h"
#include "session/help_items.h"
#include "session/session.h"
#include "settings/status_window.h"
#include "text/hex_text.h"
#include "text/text_helpers.h"

namespace {

constexpr int kInfoColour = 47;
constexpr int kLoadingColour = 47;

bool On(Flag flag) {
  return flag != kFalse;
}

void ShowFailure(Session& session, const std::string& text, int16_t helpItem) {
  session.run.helpItem = helpItem;
  ErrorBox(session, text);
}

// RAM may hold part of a master: nothing about it is known any more.
void MarkRamUnknown(Session& session) {
  session.run.currentTaskName.clear();
  session.run.statusDataSource = "?";
  session.run.statusSumcheck = "?";
}

bool UsesSocketSets(const Session& session) {
  const ProgrammerCapabilities& caps = session.capabilities;
  if (!On(caps.setProgramming) || !On(caps.socketStatus)) return false;
  return !(session.run.devicesPerSet == 1 && On(caps.masterSingleWhenOneDevice));
}

bool AskForMaster(Session& session) {
  bool several = session.run.devicesPerSet > 1 && On(session.capabilities.setProgramming);
  std::string text =
      several ? "Insert master devices to be loaded" : "Insert master device to be loaded";
  return ConfirmBox(session, "Load RAM from Master", text, "< OK >", "< Cancel >", kInfoColour,
                    kInfoColour, 1) == 1;
}

void OpenLoadingWindow(Session& session) {
  HideHelpMarker(session);
  OpenCenteredWindow(session, 26, 3, kLoadingColour, false);
  WindowPrint(session, 3, 0, kLoadingColour, "*  Loading device");
  ShowPrompt(session, "Loading master device (Esc to stop)...");
}

void CloseLoadingWindow(Session& session) {
  CloseWindow(session);
  ShowHelpMarker(session);
}

void ShowLoadError(Session& session, int error) {
  switch (error) {
    case kExchangeStopped:
      ShowFailure(session, "Load cancelled", help::kOperationCancelled);
      break;
    case kExchangeTimeout:
      ShowFailure(session, "Programmer timeout", help::kProgrammerTimeout);
      break;
    case kExchangeUnrecognised:
      ShowFailure(session, ExchangeReason(session, error), help::kUnrecognizedCommand);
      break;
    default:
      ErrorBox(session, session.run.ioErrorText);
      break;
  }
}

// After "F": the programmer's error code and its text; false when the inquiry itself failed.
bool ShowProgrammerError(Session& session) {
  int port = session.run.programmerPortHandle;
  ExchangeResult x = ExchangeCommand(session, port, cmd::kErrorInquiryAfterFailure.text, true,
                                     kParameterTimeout, true);
  CloseLoadingWindow(session);
  if (x.error != kExchangeOk) return false;
  std::string codeText = x.response.substr(0, 2);
  int code = HexValue(codeText) & 0xFF;
  session.protocol.lastProgrammerError = static_cast<int16_t>(code);
  ErrorMessage m = ProgrammerErrorMessage(session.protocol.errorTable, code, codeText);
  ShowFailure(session, m.text, m.helpItem);
  return true;
}

void ReportLoaded(Session& session, bool checkSumcheck) {
  Beep(session, 2);
  session.run.statusDataSource = "Master Device";
  if (!checkSumcheck || !session.run.commandLineTask.empty()) {
    ShowSystemStatus(session, kStatusNormal, false);
  }
  if (On(session.options.sumcheckPopup)) {
    MessageBox(session, "", "Master device loaded\r\rSumcheck = " + session.run.statusSumcheck,
               "< OK >", kInfoColour, kInfoColour);
  }
}

int LoadSingleMaster(Session& session, bool checkSumcheck, const std::string& taskDataSumcheck) {
  int port = session.run.programmerPortHandle;
  bool simulating = On(session.run.simulationMode);
  ExchangeResult clear =
      ExchangeCommand(session, port, cmd::kErrorClear.text, true, kParameterTimeout, true);
  if (clear.error != kExchangeOk && !simulating) return kMasterNotLoaded;
  if (!AskForMaster(session)) return kMasterNotLoaded;
  OpenLoadingWindow(session);
  ExchangeResult load = ExchangeCommand(session, port, cmd::kSingleMasterLoad.text, true,
                                        cmd::kSingleMasterLoad.timeoutSeconds, true);
  if (load.error != kExchangeOk) {
    CloseLoadingWindow(session);
    MarkRamUnknown(session);
    ShowLoadError(session, load.error);
    ResetStopKeys(session);
    return kMasterNotLoaded;
  }
  if (load.response == "F") {
    (void)ShowProgrammerError(session);
    MarkRamUnknown(session);
    return kMasterNotLoaded;
  }
  ShowPrompt(session, "Calculating RAM sumcheck...");
  int error = SendProcessSetup(session, false);
  CloseLoadingWindow(session);
  if (error == kExchangeOk && checkSumcheck) error = CheckTaskSumcheck(session, taskDataSumcheck);
  if (error != kExchangeOk) {
    MarkRamUnknown(session);
    return kMasterNotLoaded;
  }
  ReportLoaded(session, checkSumcheck);
  return kMasterLoaded;
}

}  // namespace

int LoadRamFromMaster(Session& session, bool checkSumcheck, const std::string& taskDataSumcheck) {
  ContactProgrammer(session, 0);
  if (!On(session.run.programmerContacted)) return kMasterNotLoaded;
  ShowPrompt(session, "   Setting up programmer...");
  if (SendProgrammerSetup(session, kSetupMasterLoad) != kExchangeOk) return kMasterNotLoaded;
  if (UsesSocketSets(session)) return LoadMasterSockets(session);
  return LoadSingleMaster(session, checkSumcheck, taskDataSumcheck);
}

int LoadMasterSockets(Session& session) {
  OperationsState& ops = session.operations;
  session.run.statusSumcheck = "?";
  std::string stars(static_cast<std::size_t>(ShownSumcheckDigits(session)), '*');
  for (std::string& s : ops.socketSumchecks) s = stars;
  if (QuerySocketConfiguration(session) != kExchangeOk) return kMasterNotLoaded;
  SaveScreen(session);
  ShowProcessingScreen(session);
  ScreenPrint(session.cells, 20, 11, 30, FitText("Ready to load master device(s)", 55));
  ops.masterLoadTried = false;
  ops.masterSetLoaded = false;
  int result = RunSocketSet(session, true);
  switch (result) {
    case kExchangeTimeout:
      ShowFailure(session, "Programmer Timeout", help::kProgrammerTimeout);
      break;
    case 7:
      ErrorBox(session, UnknownErrorMessage(session));
      break;
    case kExchangeUnrecognised:
      ShowFailure(session, ExchangeReason(session, result), help::kUnrecognizedCommand);
      break;
    case kExchangeLineError:
      ErrorBox(session, session.run.ioErrorText);
      break;
    default:
      break;
  }
  RestoreScreen(session);
  ShowHelpMarker(session);
  // Leaving the Start prompt is no load: RAM holds masters only when the last set loaded.
  if (result == 0 && ops.masterSetLoaded) return kMasterLoaded;
  if (ops.masterLoadTried) MarkRamUnknown(session);
  return kMasterNotLoaded;
}
