// "H", the sumcheck and the closing messages of a load into RAM.
#include "transfer/load_finish.h"

#include "link/command_catalogue.h"
#include "link/protocol.h"
#include "operations/operation_sequence.h"
#include "operations/task_sumcheck.h"
#include "screen/display.h"
#include "screen/status_line.h"
#include "session/help_items.h"
#include "session/session.h"
#include "settings/status_window.h"
#include "transfer/transfer_messages.h"
#include "transfer/transfer_window.h"

namespace {

bool On(Flag flag) {
  return flag != kFalse;
}

void MarkSourceUnknown(Session& session) {
  session.run.statusDataSource = "?";
  session.run.statusSumcheck = "?";
}

void CloseBusyWindowFirst(Session& session, const LoadEnding& ending) {
  if (ending.busyWindowClosesFirst) CloseBusyTransferWindow(session);
}

int Loaded(Session& session, const LoadEnding& ending) {
  ShowPrompt(session, "   Calculating RAM sumcheck...");
  int error = SendProcessSetup(session, false);
  CloseBusyWindowFirst(session, ending);
  int result = error == kExchangeOk ? kLoadOk : kLoadFailed;
  if (result == kLoadOk && ending.fromTask) {
    result = CheckTaskSumcheck(session, ending.taskDataSumcheck);
  }
  if (result != kLoadOk) {
    MarkRamUnknown(session);
    return result;
  }
  Beep(session, 2);
  session.run.statusDataSource = ending.dataSource;
  if (!session.run.commandLineTask.empty() || (ending.redrawAlways && !ending.fromTask)) {
    ShowSystemStatus(session, kStatusNormal, false);
  }
  if (On(session.options.sumcheckPopup)) {
    if (ending.fromTask) session.run.helpItem = help::kTaskSetupComplete;
    ShowInformation(session, (ending.fromTask ? ending.taskDoneText : ending.doneText) +
                                 "\r\rSumcheck = " + session.run.statusSumcheck);
  }
  return kLoadOk;
}

}  // namespace

void MarkRamUnknown(Session& session) {
  session.run.currentTaskName.clear();
  MarkSourceUnknown(session);
}

int CheckLoadedData(Session& session, const LoadEnding& ending) {
  ExchangeResult h =
      ExchangeCommand(session, session.run.programmerPortHandle, cmd::kTransferCheck.text, true,
                      cmd::kTransferCheck.timeoutSeconds, true);
  if (h.error != kExchangeOk) {
    CloseBusyWindowFirst(session, ending);
    ShowTransferError(session,
                      ProgrammerFailureText(ExchangeReason(session, h.error), "TRANSFER CHECK"),
                      session.run.helpItem);
    MarkRamUnknown(session);
    return kLoadFailed;
  }
  if (h.response == "F") {
    ExchangeResult x = AskProgrammerError(session);
    CloseBusyWindowFirst(session, ending);
    if (x.error == kExchangeOk) ShowProgrammerError(session, x.response);
    MarkRamUnknown(session);
    return kLoadProgrammerError;
  }
  return Loaded(session, ending);
}

void ReportLoadResult(Session& session, int result) {
  switch (result) {
    case kLoadCancelled:
      ShowTransferCancelled(session);
      break;
    case kLoadTimeout:
      ShowTransferError(session, "Bad Data File or Format", help::kProgrammerTimeout);
      break;
    case kLoadRefused:
      ShowTransferError(session, "Bad Data File or Format", help::kUnrecognizedCommand);
      break;
    case kLoadBadData:
      ShowTransferError(session, "Bad Data File or Format", help::kBadDataFileOrFormat);
      break;
    default:
      return;
  }
  MarkRamUnknown(session);
}
