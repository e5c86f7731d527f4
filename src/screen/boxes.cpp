#include "screen/boxes.h"

#include "shell/session.h"

// Placeholder until the window services land: every message waits for the main loop.
void ErrorBox(Session& session, const std::string& message) {
  session.run.pendingMessage = message;
}
