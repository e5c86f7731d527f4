// One device's operations in their fixed order, the error inquiry after a failure, the
// non-blank question and the counting of the result.
#include "operations/operation_sequence.h"

#include "link/error_file.h"
#include "link/protocol.h"
#include "operations/processing_screen.h"
#include "screen/boxes.h"
#include "screen/display.h"
#include "session/session.h"
#include "text/hex_text.h"
#include "text/text_helpers.h"

namespace {

// Runs the selected operations on a device, or on a set treated as one unit, and turns the answer
// into a displayed and counted result. RunOperationSequence drives one RunOperations pass; after
// an "F" it asks the programmer for the error code, which picks the text, help item and result
// category from the error table. Only an accepted non-blank device leads to another pass. The
// caller keeps one SequenceRules for the whole session, because blankSwitchedOff carries that
// acceptance from one pass to the next.
constexpr int kNonBlankCode = 32;

bool Simulating(const Session& session) {
  return session.run.simulationMode != kFalse;
}
bool On(Flag flag) {
  return flag != kFalse;
}

// The two members are separate outcomes: error means that the exchange itself broke down, failed
// that the programmer answered properly with "F". Operate never sets both.
struct Outcome {
  int error = 0;
  bool failed = false;
};

Outcome Operate(Session& session, const ProgrammerCommand& command, const std::string& prefix) {
  ExchangeResult r =
      SendOperation(session, CommandText(command, prefix), command.timeoutSeconds, command.name);
  return Outcome{r.error, r.error == kExchangeOk && r.response == "F"};
}

// The operations of one pass; failed tells whether one answered "F".
Outcome RunOperations(Session& session, const SequenceRules& rules, const std::string& prefix) {
  const ProgrammingParameters& p = session.parameters;
  bool checks = !rules.checksInProgram;
  Outcome o;
  if (On(p.processBlankCheck) && checks && !rules.blankSwitchedOff) {
    o = Operate(session, cmd::kBlankCheckCommand, "");
  }
  // A step is sent only while the ones before it neither broke down nor failed, so the error
  // inquiry that follows concerns the step that failed.
  if (o.error == 0 && !o.failed && On(p.processIllegalBitCheck) && checks) {
    o = Operate(session, cmd::kIllegalBitCheckCommand, prefix);
  }
  // With program and verify both selected, only the program command is sent; the verify command is
  // for a verify without programming.
  if (o.error == 0 && !o.failed && On(p.processProgram)) {
    o = Operate(session, cmd::kProgramCommand, prefix);
  } else if (o.error == 0 && !o.failed && On(p.processVerify) && !On(p.processProgram)) {
    o = Operate(session, cmd::kVerifyCommand, prefix);
  }
  return o;
}

// "/": failed count in characters 1-2, processed count in characters 4-5.
int SocketCounts(Session& session, int& failed, int& processed) {
  ExchangeResult r =
      SendInquiry(session, cmd::kSocketStatusInquiry.text, cmd::kSocketStatusInquiry.timeoutSeconds,
                  cmd::kSocketStatusInquiry.name);
  if (r.error != kExchangeOk) return r.error;
  // Offsets count from 0, so "02/08" gives 2 failed and 8 processed whatever the separator is. The
  // length test makes a short answer count as 0, where substr could throw.
  auto number = [&](std::size_t at) {
    return r.response.size() >= at + 2 ? std::atoi(r.response.substr(at, 2).c_str()) : 0;
  };
  failed = number(0);
  processed = number(3);
  return kExchangeOk;
}

int LastDeviceColour(const Session& session) {
  return session.screen.monochromeDisplay != kFalse ? 112 : 79;
}

void Count(Session& session, int category, int devices, int inCategory) {
  session.run.deviceCount += devices;
  // A category outside the table still adds to the device total, but must not be used as an index.
  if (category > 0 && category < kResultCategories) {
    session.operations.resultCounts[static_cast<std::size_t>(category)] += inCategory;
  }
}

int SwitchBlankCheck(Session& session, const ProgrammerCommand& command) {
  if (session.capabilities.blankCheckInProgram == kFalse) return kExchangeOk;
  return SendCommand(session, command.text, command.timeoutSeconds, command.name);
}

}  // namespace

SequenceRules SessionRules(const Session& session) {
  const ProgrammingParameters& p = session.parameters;
  SequenceRules rules;
  // When the programmer checks during programming, RunOperations leaves out the separate blank and
  // illegal bit checks.
  rules.checksInProgram = On(session.capabilities.blankCheckInProgram) && On(p.processProgram);
  // The question makes sense only if something is left to do after the blank check, so a blank
  // check alone does not ask it.
  rules.nonBlankQuestion = On(p.processBlankCheck) && (On(p.processIllegalBitCheck) ||
                                                       On(p.processProgram) || On(p.processVerify));
  return rules;
}

std::string UnknownErrorMessage(Session& session) {
  int code = session.protocol.lastProgrammerError;
  ErrorMessage m = ProgrammerErrorMessage(session.protocol.errorTable, code < 0 ? 0 : code & 0xFF);
  session.run.helpItem = m.helpItem;
  return m.text;
}

int RunOperationSequence(Session& session, SequenceRules& rules, const std::string& prefix,
                         bool setMode) {
  for (;;) {
    Outcome o = RunOperations(session, rules, prefix);
    if (o.error != kExchangeOk) return o.error;
    // The acceptance covers one device: once its rerun has answered, the check is switched on
    // again before the result is handled, whether it passed or failed.
    if (rules.blankSwitchedOff) {
      rules.blankSwitchedOff = false;
      if (int error = SwitchBlankCheck(session, cmd::kBlankCheckEnable); error != 0) return error;
    }
    bool counted = setMode && !Simulating(session);
    int failedCount = 1;
    int processed = 1;
    if (!o.failed) {
      ShowLastDevice(session, "PASS", kPassColour);
      if (counted) {
        if (int error = SocketCounts(session, failedCount, processed); error != 0) return error;
      }
      Count(session, 1, processed, processed);
      ShowPassTotal(session);
      if (session.options.beepAfterOperations != kFalse) Beep(session, 2);
      return kExchangeOk;
    }
    ExchangeResult x = SendInquiry(session, cmd::kErrorInquiry.text,
                                   cmd::kErrorInquiry.timeoutSeconds, cmd::kErrorInquiry.name);
    if (x.error != kExchangeOk) return x.error;
    if (counted) {
      if (int error = SocketCounts(session, failedCount, processed); error != 0) return error;
    }
    // The first two characters are read as hex, so "20" becomes 32, the non-blank code. The mask
    // keeps the table index within 0 to 255.
    int code = HexValue(x.response.substr(0, 2)) & 0xFF;
    session.protocol.lastProgrammerError = static_cast<int16_t>(code);
    const ErrorTableEntry& entry = session.protocol.errorTable[static_cast<std::size_t>(code)];
    session.run.helpItem = entry.helpItem;
    if (entry.category != 0) {
      ShowLastDevice(session, TrimRight(entry.text), LastDeviceColour(session));
    }
    // Accepting goes round the loop before Count is reached, so the device is counted once, with
    // the result of its rerun.
    if (code == kNonBlankCode && rules.nonBlankQuestion &&
        ConfirmBox(session, "", "Device is non-blank.  Continue?", "< OK >", "< Cancel >", 79, 71,
                   1) == 1) {
      rules.blankSwitchedOff = true;
      if (int error = SwitchBlankCheck(session, cmd::kBlankCheckDisable); error != 0) return error;
      ShowLastDevice(session, "", kStatusBoxColour);
      continue;
    }
    Count(session, entry.category, processed, failedCount);
    ShowPassTotal(session);
    if (session.options.beepAfterOperations != kFalse) Beep(session, 3);
    // Category 0 marks a code the table does not know, and 7 ends the device loop. A known failure
    // returns 0, so the session goes on to the next device.
    return entry.category == 0 ? 7 : kExchangeOk;
  }
}
