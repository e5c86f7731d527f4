// Click zones, help by mouse, waiting for input and double clicks.
#include "screen/mouse_services.h"

#include "screen/help_viewer.h"
#include "screen/screen_draw.h"
#include "screen/toolkit.h"
#include "session/session.h"

namespace {

constexpr double kPollSeconds = 0.02;
// WaitMouseOrKey sleeps in the console until input comes, and returns at the latest after
// about five seconds so that callers can do their periodic work.
constexpr double kWaitSlice = 0.25;
constexpr int kWaitSlices = 20;
constexpr double kDoubleClickSeconds = 0.5;

bool InZone(const MouseState& m, int firstColumn, int lastColumn, int row) {
  int column = m.x / 8;
  return m.y / 8 == row && column >= firstColumn && column <= lastColumn;
}

void Idle(Session& session) {
  session.console.Present(session.cells);
  session.console.WaitForInput(kPollSeconds, {});
}

}  // namespace

bool ClickInZone(Session& session, int firstColumn, int lastColumn, int row) {
  ShowMousePointer(session);
  MouseState m = session.screen.mouse;
  if (!(m.buttons & 1) || !InZone(m, firstColumn, lastColumn, row)) return false;
  ScreenInvert(session.cells, firstColumn + 1, row + 1, lastColumn + 1, row + 1);
  m = ReadMouse(session);
  while ((m.buttons & 1) && InZone(m, firstColumn, lastColumn, row) &&
         !session.console.KeyWaiting()) {
    Idle(session);
    m = ReadMouse(session);
  }
  ScreenInvert(session.cells, firstColumn + 1, row + 1, lastColumn + 1, row + 1);
  return !(m.buttons & 1) && InZone(m, firstColumn, lastColumn, row);
}

bool ClickInWindowZone(Session& session, int window, int row, int firstColumn, int lastColumn) {
  ScreenPosition origin = WindowOrigin(session, window);
  return ClickInZone(session, firstColumn + origin.column - 1, lastColumn + origin.column - 1,
                     row + origin.row - 1);
}

void CheckHelpRequest(Session& session) {
  if (ClickInZone(session, 67, 79, 24)) {
    ShowHelp(session);
    return;
  }
  if (session.options.rightButtonHelp != kFalse && (session.screen.mouse.buttons & 2)) {
    MouseState m = ReadMouse(session);
    while ((m.buttons & 2) && !session.console.KeyWaiting()) {
      Idle(session);
      m = ReadMouse(session);
    }
    ShowHelp(session);
  }
}

bool WaitMouseOrKey(Session& session, int /*window*/) {
  session.console.Present(session.cells);
  MouseState previous = session.screen.mouse;
  for (int i = 0; i < kWaitSlices; ++i) {
    MouseState m = ReadMouse(session);
    bool newLeft = (m.buttons & 1) && !(previous.buttons & 1);
    bool newRight = (m.buttons & 2) && !(previous.buttons & 2);
    if (newLeft) return true;
    if (newRight || session.console.KeyWaiting()) return false;
    previous = m;
    session.console.WaitForInput(kWaitSlice, {});
  }
  return false;
}

void WaitButtonRelease(Session& session) {
  MouseState m = session.screen.mouse;
  int row = m.y / 8;
  while ((m.buttons & 1) && m.y / 8 == row && !session.console.KeyWaiting()) {
    Idle(session);
    m = ReadMouse(session);
  }
}

bool IsDoubleClick(Session& session) {
  double now = session.clock.MonotonicSeconds();
  bool isDouble = now - session.screen.lastClickTime < kDoubleClickSeconds;
  session.screen.lastClickTime = now;
  return isDouble;
}

bool PointerOnHelpMarker(Session& session) {
  ScreenPosition p = PointerCell(session);
  return p.row == 25 && p.column >= 68 && p.column <= 80;
}

int PointerOnStatusButton(Session& session, int flag) {
  ScreenPosition p = PointerCell(session);
  return p.row == 10 && p.column >= 61 && p.column <= 71 ? flag : 0;
}

bool ClickOnStatusButton(Session& session) {
  if (session.screen.statusButtonShown == kFalse) return false;
  return ClickInZone(session, 60, 70, 9);
}
