// The contact sequence with the programmer and its problem window.
#include "link/contact.h"

#include <string>

#include "link/protocol.h"
#include "link/protocol_keys.h"
#include "link/serial_kit.h"
#include "link/serial_ports.h"
#include "screen/boxes.h"
#include "screen/busy_indicator.h"
#include "screen/help_viewer.h"
#include "screen/status_line.h"
#include "screen/toolkit.h"
#include "screen/window_stack.h"
#include "session/help_items.h"
#include "session/session.h"

namespace {

constexpr int kDefaultMaxAttempts = 30000;
constexpr int kProblemWindowAttempt = 2;  // the third attempt opens it
constexpr int kBreakEvery = 8;
constexpr int kProblemColour = 79;
constexpr char kBullet = static_cast<char>(254);
constexpr int kSpinnerColumn = 14;  // screen position, inside the problem window
constexpr int kSpinnerRow = 18;
// A programmer that answers later than the probes wait still answers every probe sent; those
// answers are let in and dropped before the next command, which would take them for its own.
constexpr double kLateAnswerQuietSeconds = 0.6;
constexpr double kLateAnswerMaxSeconds = 3;

bool Contacted(const Session& session) {
  return session.run.programmerContacted != kFalse;
}

void OpenProblemWindow(Session& session) {
  HideHelpMarker(session);
  OpenCenteredWindow(session, 60, 13, kProblemColour, true);
  const std::string& settings = session.options.programmerPortSettings;
  WindowPrint(session, 2, 1, kProblemColour, "Unable to contact programmer on port " + settings);
  WindowPrint(
      session, 2, 3, kProblemColour,
      std::string(1, kBullet) + "  Is the cable connected to " + settings.substr(0, 4) + "?");
  WindowPrint(session, 2, 4, kProblemColour,
              std::string(1, kBullet) + "  Is the programmer in Computer Remote Control mode?");
  WindowPrint(session, 2, 5, kProblemColour,
              std::string(1, kBullet) + "  Do Chipmate's port settings match the programmer's?");
  WindowPrint(session, 2, 7, kProblemColour, "Press F1 for help");
  WindowPrint(session, 19, 10, kProblemColour, "Press Esc to cancel");
  SetBusyIndicator(session, kSpinnerColumn, kSpinnerRow, kProblemColour);
  session.console.Present(session.cells);
}

// Opens the port when its settings changed or contact was lost; false when it cannot be.
bool OpenProgrammerPort(Session& session) {
  RunState& run = session.run;
  if (session.options.programmerPortSettings == run.openedProgrammerSettings &&
      Contacted(session)) {
    return true;
  }
  run.programmerContacted = kFalse;
  if (OpenSerialPort(session, kPortKindProgrammer, session.options.programmerPortSettings) != 0) {
    run.openedProgrammerSettings.clear();
    return false;
  }
  KitFlowControlOn(session.link, run.programmerPortHandle, 20, 80, 17, 19);
  run.openedProgrammerSettings = session.options.programmerPortSettings;
  return true;
}

bool CancelledWithEsc(const Session& session, const ExchangeResult& r) {
  return r.error == kExchangeStopped && session.protocol.stopKey == kKeyEsc;
}

// After a failed probe: ESC, or every eighth attempt a break and an empty command, to bring
// the programmer back to its prompt. True when the user cancelled with Esc.
bool RecoverPrompt(Session& session, int attempt) {
  int port = session.run.programmerPortHandle;
  ExchangeResult r;
  if (attempt % kBreakEvery == kBreakEvery - 1) {
    SendBreak(session);
    PollKeyboard(session);
    r = ExchangeCommand(session, port, cmd::kAfterBreakProbe.text, true,
                        cmd::kAfterBreakProbe.timeoutSeconds, true);
  } else {
    r = ExchangeCommand(session, port, cmd::kEscapeProbe.text, false,
                        cmd::kEscapeProbe.timeoutSeconds, true);
  }
  if (CancelledWithEsc(session, r)) return true;
  if (session.run.f1Pressed != kFalse) {
    ShowHelp(session);
    session.run.f1Pressed = kFalse;
  }
  return false;
}

// One probe; true when the loop is over (contact made or Esc).
bool Attempt(Session& session, int attempt, bool& windowOpen) {
  session.run.helpItem = help::kContactingTheProgrammer;
  ShowPrompt(session, "Attempting to contact programmer...");
  if (attempt == kProblemWindowAttempt) {
    OpenProblemWindow(session);
    windowOpen = true;
  }
  ExchangeResult r =
      ExchangeCommand(session, session.run.programmerPortHandle, cmd::kContactProbe.text, true,
                      cmd::kContactProbe.timeoutSeconds, true);
  if (r.error == kExchangeOk) {
    session.run.programmerContacted = AsFlag(r.response == ">");
    return Contacted(session);
  }
  session.run.programmerContacted = kFalse;
  if (CancelledWithEsc(session, r)) return true;
  return RecoverPrompt(session, attempt);
}

}  // namespace

void ContactProgrammer(Session& session, int maxAttempts) {
  RunState& run = session.run;
  int16_t savedHelp = run.helpItem;
  int attempts = maxAttempts == 0 ? kDefaultMaxAttempts : maxAttempts;
  run.ioError = kFalse;
  if (run.errorFileStatus != -1) {
    run.helpItem = help::kErrorMessageFileNotLoaded;
    ErrorBox(session, "Error message file not loaded- cannot operate programmer");
    run.programmerContacted = kFalse;
    return;
  }
  if (run.simulationMode != kFalse) {
    run.programmerContacted = kTrue;
    return;
  }
  if (!OpenProgrammerPort(session)) return;
  int port = run.programmerPortHandle;
  KitResume(session.link, port);
  SetBusyIndicator(session, 0, 0, 0);
  run.ioErrorsQuiet = kTrue;
  run.f1Pressed = kFalse;
  run.escPressed = kFalse;
  bool windowOpen = false;
  int failedAttempts = 0;
  for (int i = 0; i < attempts && run.escPressed == kFalse; ++i) {
    if (Attempt(session, i, windowOpen)) break;
    ++failedAttempts;
    PollKeyboard(session);
  }
  if (Contacted(session) && failedAttempts > 0) {
    DrainPortUntilQuiet(session, port, kLateAnswerQuietSeconds, kLateAnswerMaxSeconds);
  }
  // Line errors of the attempts are not to be reported by the next command.
  int status = 0;
  (void)KitLineStatus(session.link, port, status);
  run.ioErrorsQuiet = kFalse;
  if (windowOpen) {
    // The spinner belonged to the window; left on it would draw over what the window covered.
    SetBusyIndicator(session, 0, 0, 0);
    CloseWindow(session);
  }
  run.helpItem = savedHelp;
  ShowHelpMarker(session);
}
