// The status line: prompt in columns 1 to 65 and the help marker from column 66.
#include "screen/status_line.h"

#include "screen/screen_draw.h"
#include "screen/toolkit.h"
#include "session/session.h"

namespace {
// Draws the prompt and the help marker on the bottom screen row, hiding the mouse pointer around
// each change. The prompt last shown is remembered in the session and decides whether a new one is
// drawn.
constexpr int kStatusRow = 25;
constexpr int kPromptCells = 65;
constexpr char kTriangle = 16;
}  // namespace

void ShowPrompt(Session& session, const std::string& text) {
  if (text == session.screen.statusPrompt) return;
  HideMousePointer(session);
  std::string shown = " " + text;
  // The leading blank counts, so 64 characters fit; longer text keeps its first 63 and ends in the
  // triangle.
  if (static_cast<int>(shown.size()) > kPromptCells) {
    shown.resize(kPromptCells - 1);
    shown += kTriangle;
  } else {
    // Padding erases the rest of a longer earlier prompt.
    shown.resize(kPromptCells, ' ');
  }
  ScreenPrint(session.cells, 1, kStatusRow, kStatusColour, shown);
  session.screen.statusPrompt = text;
  ShowMousePointer(session);
}

void ShowHelpMarker(Session& session) {
  HideMousePointer(session);
  ScreenPrint(session.cells, 66, kStatusRow, kStatusColour, "   < F1=Help > ");
  ShowMousePointer(session);
}

void HideHelpMarker(Session& session) {
  HideMousePointer(session);
  ScreenBlank(session.cells, 68, kStatusRow, 80, kStatusRow, kStatusColour);
  ShowMousePointer(session);
}
