// The DOS shell and the external terminal program: the serial ports and the terminal given to
// a child program until it ends, then everything taken back.
#pragma once

struct Session;

// Runs the user's shell (dosShell) or the terminal program named in the options; without a
// terminal program, the built-in terminal on the programmer port instead. Returns 0, or 9
// when the child could not be started (already reported).
int RunExternalProgram(Session& session, bool dosShell);
