// Making sure the programmer answers on the programmer port before any command is sent.
#pragma once

struct Session;

// Probes with "U" until the programmer answers ">", bringing it back to its prompt between
// attempts (ESC, and a break every eighth attempt); after two silent attempts a window
// explains the usual causes. Esc gives up, F1 opens help. The result is programmerContacted.
// maxAttempts 0 means thirty thousand.
void ContactProgrammer(Session& session, int maxAttempts);
