// Polling the keyboard between the steps of an exchange.
#include "link/protocol_keys.h"

#include <algorithm>

#include "session/session.h"

void PollKeyboard(Session& session) {
  ProtocolState& protocol = session.protocol;
  while (session.console.KeyWaiting()) {
    int key = session.console.ReadKey();
    if (key == kKeyEsc) session.run.escPressed = kTrue;
    if (key == kKeyF1) session.run.f1Pressed = kTrue;
    if (std::ranges::find(protocol.stopKeys, key) != protocol.stopKeys.end()) {
      protocol.stopKeyPressed = kTrue;
      protocol.stopKey = key;
    }
  }
}

void ResetStopKeys(Session& session) {
  session.console.FlushKeyboard();
  session.protocol.stopKeyPressed = kFalse;
}
