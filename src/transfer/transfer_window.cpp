#include "transfer/transfer_window.h"

#include <string>

#include "screen/busy_indicator.h"
#include "screen/status_line.h"
#include "screen/toolkit.h"
#include "screen/window_stack.h"
#include "session/session.h"
#include "text/text_helpers.h"
#include "transfer/transfer_messages.h"

namespace {

constexpr int kHeight = 7;
constexpr int kLineRow = 0;
constexpr int kBytesRow = 3;
constexpr int kEscRow = 4;

}  // namespace

void OpenBusyTransferWindow(Session& session, const BusyTransferWindow& window) {
  const int colour = session.screen.dialogColour;
  OpenCenteredWindow(session, window.width, kHeight, colour, false);
  WindowTitle(session, std::string(window.title));
  WindowPrint(session, 2, kLineRow, colour, std::string(window.line));
  WindowPrint(session, 2, kEscRow, colour, "Press Esc to Cancel");
  SetBusyIndicator(session, WindowColumn(session, window.indicatorColumn),
                   WindowRow(session, kLineRow), colour);
  ShowPrompt(session, std::string(window.prompt));
}

void ShowBusyTransferBytes(Session& session, const BusyTransferWindow& window, int64_t bytes,
                           double started) {
  const int room = window.width - 4;
  const std::string text = TransferRateText(bytes, session.clock.MonotonicSeconds() - started);
  WindowPrint(session, 1, kBytesRow, session.screen.dialogColour,
              PadRight(FitText(text, room), room));
}

void CloseBusyTransferWindow(Session& session) {
  SetBusyIndicator(session, 0, 0, 0);
  CloseWindow(session);
}
