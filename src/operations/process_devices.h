// The processing session: the operator starts each device (or set) at the Start prompt, the
// selected operations run on it, and the results are counted until the operator exits.
#pragma once

#include <string>

struct Session;

// Process choices.
inline constexpr int kChoiceSelected = 0;  // the operations selected in the Task
inline constexpr int kChoiceBlankCheck = 1;
inline constexpr int kChoiceIllegalBitCheck = 2;
inline constexpr int kChoiceProgramVerify = 3;
inline constexpr int kChoiceVerify = 4;

// Session result codes of the device loops.
inline constexpr int kSessionNormalEnd = 0;
inline constexpr int kSessionStopped = 2;  // the operator stopped at the Start prompt
inline constexpr int kSessionUnknownError = 7;

void ProcessDevices(Session& session, int choice);

// Single devices, or a set handled as one unit when setMode is on.
[[nodiscard]] int RunDeviceLoop(Session& session, bool setMode);

// "< Start >" and "< Exit >" (and "< F3=Sumchecks >" with the third button): 0 start, 2 exit.
[[nodiscard]] int StartPrompt(Session& session, bool sumcheckButton, bool clearRow);
