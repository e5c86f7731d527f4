// The processing screen of a session: the status box, the last-device box and the pass/total
// line in the status window.
#pragma once

#include <string>

struct Session;

inline constexpr int kStatusBoxColour = 31;
inline constexpr int kInProgressColour = 47;
inline constexpr int kPassColour = 47;
inline constexpr int kButtonRow = 20;

// Redraws the status window and fills the lower screen; draws the frame of the single-device
// boxes (set programmers with socket status draw their socket window instead).
void ShowProcessingScreen(Session& session);
// The status box text: blanked first, then the text at its column in its colour.
void ShowDeviceStatus(Session& session, int column, const std::string& text, int colour);
void ShowWaitingForStart(Session& session);
void ShowInProgress(Session& session);
// The last-device box blanked in the colour, with the text centred (or "PASS" at column 55).
void ShowLastDevice(Session& session, const std::string& text, int colour);
// "Pass: 00001  Total: 00002" at column 20, row 11.
void ShowPassTotal(Session& session);
