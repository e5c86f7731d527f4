// The device operations of one device (or one set handled as a unit), the RAM sumchecks and
// the process set-up sent before the first device of a session.
#pragma once

#include <string>

struct Session;

// Blank-check rules fixed for a session, and the operator's acceptance of a non-blank device.
struct SequenceRules {
  bool checksInProgram = false;   // the programmer blank-checks while programming
  bool nonBlankQuestion = false;  // a non-blank device may be accepted by the operator
  bool blankSwitchedOff = false;  // accepted: the next run goes without the blank check
};

// The rules for the selected operations and the programmer type.
SequenceRules SessionRules(const Session& session);

// Blank check, illegal bit check, program or verify as selected; reads the error of a failure,
// shows and counts the result. 0, an exchange error, or 7 for an error code the table does not
// know.
[[nodiscard]] int RunOperationSequence(Session& session, SequenceRules& rules,
                                       const std::string& prefix, bool setMode);

// The RAM sumcheck of a set member (0 = whole RAM) into its socket slot or statusSumcheck.
[[nodiscard]] int QueryRamSumcheck(Session& session, int member);

// Memory parameters, security option and the RAM sumchecks before processing.
[[nodiscard]] int SendProcessSetup(Session& session, bool memberSumchecksWanted);

// The "Individual Socket Status" window, recomputing the sumchecks first when asked.
[[nodiscard]] int ShowSocketSumchecks(Session& session, bool recompute);

// Session result code 7: the table text of lastProgrammerError, with its help item set.
std::string UnknownErrorMessage(Session& session);
