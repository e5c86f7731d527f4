// The keyboard poll of long programmer operations: Esc, F1 and the stop keys.
#pragma once

struct Session;

// Takes every waiting key: Esc sets escPressed, F1 sets f1Pressed, a stop key sets
// stopKeyPressed and is kept in stopKey. Other keys are dropped.
void PollKeyboard(Session& session);

// Drops the keyboard's type-ahead and clears stopKeyPressed.
void ResetStopKeys(Session& session);
