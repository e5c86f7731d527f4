// The session driver: forced operations of the single-operation commands, contact, counters,
// the device loop with its Start prompt, the end-of-session message and the log entry.
#include "operations/process_devices.h"

#include <array>

#include "link/contact.h"
#include "link/protocol.h"
#include "link/protocol_keys.h"
#include "operations/operation_sequence.h"
#include "operations/processing_screen.h"
#include "operations/programmer_setup.h"
#include "operations/socket_set.h"
#include "screen/boxes.h"
#include "screen/help_viewer.h"
#include "screen/keys.h"
#include "screen/mouse_services.h"
#include "screen/screen_draw.h"
#include "screen/status_line.h"
#include "screen/window_stack.h"
#include "session/help_items.h"
#include "session/session.h"
#include "settings/non_default_report.h"
#include "settings/programmer_type_table.h"
#include "settings/session_log.h"
#include "settings/status_window.h"
#include "text/text_helpers.h"

namespace {

// Carries a processing session from the menu choice to the log entry. ProcessDevices puts the
// operation flags of the choice in session.parameters, contacts the programmer, clears the counts
// and hands over to the loop for the programmer type; afterwards it reports, logs and puts the
// flags back. RunDeviceLoop sets the programmer up once, then alternates StartPrompt with
// RunOperationSequence until the operator stops or an error comes back. The counts and stop flags
// in the session are shared by these steps.
constexpr int kButtonColour = 23;
constexpr int kCurrentButtonColour = 113;

struct SavedFlags {
  Flag illegalBit, blank, program, verify, label;
};

SavedFlags SaveFlags(const ProgrammingParameters& p) {
  return {p.processIllegalBitCheck, p.processBlankCheck, p.processProgram, p.processVerify,
          p.processLabel};
}
void RestoreFlags(ProgrammingParameters& p, const SavedFlags& s) {
  p.processIllegalBitCheck = s.illegalBit;
  p.processBlankCheck = s.blank;
  p.processProgram = s.program;
  p.processVerify = s.verify;
  p.processLabel = s.label;
}

// Replaces the selection with a single operation. Choice 3 sets both program and verify, which
// RunOperations carries out with the program command alone. The caller must have saved the flags
// first.
void ForceFlags(ProgrammingParameters& p, int choice) {
  p.processBlankCheck = AsFlag(choice == kChoiceBlankCheck);
  p.processIllegalBitCheck = AsFlag(choice == kChoiceIllegalBitCheck);
  p.processProgram = AsFlag(choice == kChoiceProgramVerify);
  p.processVerify = AsFlag(choice == kChoiceProgramVerify || choice == kChoiceVerify);
  p.processLabel = kFalse;
}

bool On(Flag flag) {
  return flag != kFalse;
}
bool AnyDeviceOperation(const ProgrammingParameters& p) {
  return On(p.processBlankCheck) || On(p.processIllegalBitCheck) || On(p.processProgram) ||
         On(p.processVerify);
}

struct Button {
  std::string_view label;
  std::string_view prompt;
  int column;
};

void DrawButtons(Session& session, const std::vector<Button>& buttons, std::size_t current) {
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    ScreenPrint(session.cells, buttons[i].column, kButtonRow,
                i == current ? kCurrentButtonColour : kButtonColour, buttons[i].label);
  }
  ShowPrompt(session, std::string(buttons[current].prompt));
}

// The next key, or -(n + 1) for a click on button n.
int ReadPromptKey(Session& session, const std::vector<Button>& buttons) {
  for (;;) {
    // A waiting key is taken before the mouse is looked at, and a wait that brings nothing starts
    // the loop again.
    if (session.console.KeyWaiting()) return session.console.ReadKey();
    if (!WaitMouseOrKey(session)) continue;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
      // Printing counts columns and rows from 1, the click zone from 0. "< Start >" at column 25
      // has 9 characters, so it covers 24 to 32 in the click zone, on row 19.
      int first = buttons[i].column - 1;
      int last = first + static_cast<int>(buttons[i].label.size()) - 1;
      if (ClickInZone(session, first, last, kButtonRow - 1)) return -static_cast<int>(i) - 1;
    }
    // A click beside the buttons is waited out, so that the same press is not tested over and
    // over.
    WaitButtonRelease(session);
  }
}

// The device loop of this session's programmer type.
int RunLoopForType(Session& session) {
  const ProgrammerCapabilities& caps = session.capabilities;
  // Three cases: without set programming, single devices; with socket status, the loop that
  // handles the sockets of a set; otherwise the plain loop with the set as one unit.
  if (caps.setProgramming == kFalse) return RunDeviceLoop(session, false);
  if (caps.socketStatus != kFalse) return RunSocketSet(session, false);
  return RunDeviceLoop(session, true);
}

void EndOfSession(Session& session, int result) {
  if (result == kSessionUnknownError) {
    std::string message = UnknownErrorMessage(session);
    if (!message.empty()) ErrorBox(session, message);
  }
  // A session in which no device was counted leaves no log entry.
  if (session.run.deviceCount > 0) WriteLogEntry(session, session.operations.resultCounts);
}

}  // namespace

int StartPrompt(Session& session, bool sumcheckButton, bool clearRow) {
  std::vector<Button> buttons;
  // Taken before the loop overwrites helpItem, so that moving off the third button brings the
  // caller's help back. After a failed device this is the help item of its error; with none set,
  // 354 is used.
  int16_t callerHelp = session.run.helpItem > 0 ? session.run.helpItem : int16_t{354};
  if (sumcheckButton) {
    // The two-button layout reaches from column 17 to 52 at most, which is just what 36 blanks
    // cover. Without them parts of the old buttons would show between the new ones.
    if (clearRow) ScreenPrint(session.cells, 17, kButtonRow, kButtonColour, std::string(36, ' '));
    buttons = {{"< Start >", "Press Enter to begin", 17},
               {"< Exit >", "Press Enter to stop processing", 32},
               {"< F3=Sumchecks >", "Press Enter to view socket sumchecks", 46}};
  } else {
    buttons = {{"< Start >", "Press Enter to begin", 25},
               {"< Exit >", "Press Enter to stop processing", 45}};
  }
  std::size_t current = 0;
  for (;;) {
    session.run.helpItem = current == 2 ? int16_t{415} : callerHelp;
    DrawButtons(session, buttons, current);
    int key = ReadPromptKey(session, buttons);
    // Undoes the coding of ReadPromptKey: -1 is button 0, -2 is button 1. The clicked button also
    // becomes the current one.
    if (key < 0) current = static_cast<std::size_t>(-key - 1);
    if (key == kRight) current = (current + 1) % buttons.size();
    // The size is added before 1 is taken away because current is unsigned: from button 0 of 3
    // this gives 2, not a huge number.
    if (key == kLeft) current = (current + buttons.size() - 1) % buttons.size();
    if (key == kEsc) return kSessionStopped;
    if (key == kF1) ShowHelp(session);
    if (key == kF2) (void)ReportNonDefaults(session, true);
    bool act = key == kEnter || key == kSpace || key < 0;
    // Viewing the sumchecks does not answer the prompt, so it is shown again with the same button
    // current. Index 2 exists only in the three-button layout.
    if ((act && current == 2) || (key == kF3 && sumcheckButton)) {
      (void)ShowSocketSumchecks(session, true);
      continue;
    }
    if (act) return current == 0 ? 0 : kSessionStopped;
  }
}

int RunDeviceLoop(Session& session, bool setMode) {
  RunState& run = session.run;
  const ProgrammingParameters& p = session.parameters;
  run.helpItem = -1;
  // In set mode the set size goes in front of the operation commands; for single devices the
  // prefix is empty.
  std::string prefix = setMode ? NumberText(p.setSize) : std::string();
  if (AnyDeviceOperation(p)) {
    ExchangeResult x = SendInquiry(session, cmd::kErrorClear.text, cmd::kErrorClear.timeoutSeconds,
                                   cmd::kErrorClear.name);
    if (x.error != kExchangeOk) return x.error;
  }
  // ProcessDevices clears deviceCount, so the set-up is sent before the first device of a session.
  // The programmer set-up comes first because it selects the device that the process set-up relies
  // on.
  if (run.deviceCount == 0) {
    ShowPrompt(session, "Setting up programmer...");
    ShowDeviceStatus(session, 7, "   Setting up programmer", kStatusBoxColour);
    int error = SendProgrammerSetup(session, kSetupProcessing);
    if (error == kExchangeOk) error = SendProcessSetup(session, false);
    if (error != kExchangeOk) return error;
  }
  ResetStopKeys(session);
  // A flag left over from earlier would end the loop at its check before the first prompt.
  run.escPressed = kFalse;
  SequenceRules rules = SessionRules(session);
  bool firstThreeButtons = true;
  int result = kSessionNormalEnd;
  while (result == kSessionNormalEnd) {
    ShowHelpMarker(session);
    ShowSystemStatus(session, kStatusCounting, false);
    ShowPassTotal(session);
    ShowWaitingForStart(session);
    PollKeyboard(session);
    if (run.escPressed != kFalse || session.protocol.stopKeyPressed != kFalse) {
      result = kSessionStopped;
      break;
    }
    // The sumcheck button needs a set of several devices, one of them already counted, and an
    // operation other than the blank check.
    bool three = run.deviceCount > 0 && setMode && run.devicesPerSet > 1 &&
                 (On(p.processIllegalBitCheck) || On(p.processProgram) || On(p.processVerify));
    if (StartPrompt(session, three, three && firstThreeButtons) != 0) {
      result = kSessionStopped;
      break;
    }
    // The row needs clearing only at the change from two buttons to three.
    if (three) firstThreeButtons = false;
    ShowPrompt(session, "Press Esc to stop operation in progress");
    HideHelpMarker(session);
    session.protocol.stopKeys = {kKeyEsc, kKeyCtrlEnd};
    ShowInProgress(session);
    ShowLastDevice(session, "", kStatusBoxColour);
    int error = RunOperationSequence(session, rules, prefix, setMode);
    // Stopping an operation does not end the session: result stays at normal end and the Start
    // prompt returns. escPressed must be cleared here, or the check at the top of the loop would
    // take it as a wish to exit. The stopped device is not counted, since RunOperationSequence
    // returned before Count.
    if (error == kExchangeStopped) {
      ResetStopKeys(session);
      run.escPressed = kFalse;
      if (run.simulationMode == kFalse) {
        (void)ExchangeCommand(session, run.programmerPortHandle, cmd::kEscapeAfterStop.text, false,
                              cmd::kEscapeAfterStop.timeoutSeconds, true);
      }
      continue;
    }
    // 0 lets the loop go on to the next device; any other code ends it and becomes the session
    // result.
    result = error;
  }
  ShowHelpMarker(session);
  return result;
}

void ProcessDevices(Session& session, int choice) {
  SystemOptions& o = session.options;
  ProgrammingParameters& p = session.parameters;
  // Tested before the flags are saved and forced, so this return has nothing to restore.
  if (o.logEnabled != kFalse && Trim(o.logFileName).empty()) {
    session.run.helpItem = help::kNoLogFileSpecified;
    ErrorBox(session, "Session data logging enabled with no log file specified");
    return;
  }
  SavedFlags saved = SaveFlags(p);
  // The task name is cleared because the forced operations are no longer those of the Task. The
  // flags come back at the end, the name does not.
  if (choice > kChoiceSelected) {
    session.run.currentTaskName.clear();
    ForceFlags(p, choice);
  }
  bool screenShown = false;
  // Stays -1 when no loop was run, for example when contact failed or the illegal bit check was
  // refused.
  session.operations.lastSessionResult = -1;
  // Has to follow ForceFlags, so that it covers both the single command and a selection made in
  // the Task.
  if (On(p.processIllegalBitCheck) && session.capabilities.illegalBitCheck == kFalse) {
    session.run.helpItem = 9999;
    ErrorBox(session, "Illegal bit check not allowed on " +
                          ProgrammerTypeName(session.tables, o.programmerType));
  } else {
    ContactProgrammer(session, 0);
    if (session.run.programmerContacted != kFalse) {
      session.operations.resultCounts.fill(0);
      session.run.deviceCount = 0;
      if (QuerySocketConfiguration(session) == kExchangeOk) {
        SaveScreen(session);
        screenShown = true;
        ShowProcessingScreen(session);
        int result = RunLoopForType(session);
        session.operations.lastSessionResult = static_cast<int16_t>(result);
        EndOfSession(session, result);
      }
    }
  }
  // Paths after SaveFlags must come through here; a return placed in between would leave the
  // forced flags in the parameters.
  RestoreFlags(p, saved);
  // The screen is restored only if it was saved, which keeps the two calls paired.
  if (screenShown) {
    RestoreScreen(session);
    ShowHelpMarker(session);
  }
}
