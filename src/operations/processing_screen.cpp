// Drawing the processing screen and its boxes.
#include "operations/processing_screen.h"

#include "screen/screen_draw.h"
#include "session/session.h"
#include "settings/status_window.h"
#include "text/text_helpers.h"

namespace {

// Draws the two boxes of the processing screen and updates their text as the device loop moves
// along. ShowProcessingScreen lays out the frame once; the other functions then rewrite single
// rows or boxes within it, using the same column limits, so a change to the frame must be matched
// in the constants. Programmers with set programming and socket status get only the status window
// and the filled background here.
constexpr int kFrameColour = 23;
constexpr int kPassTotalColour = 30;
constexpr int kLastLeft = 40;   // inside the frame and the divider
constexpr int kLastRight = 71;  // inside the frame at column 72
constexpr int kStatusLeft = 7;
constexpr int kStatusRight = 38;

}  // namespace

void ShowProcessingScreen(Session& session) {
  CellScreen& cells = session.cells;
  ShowSystemStatus(session, kStatusCounting, false);
  ScreenFill(cells, 3, 15, 78, 24, kDesktopFill, kDesktopColour);
  // The socket window of the socket-set programmers is drawn by their own loop.
  if (session.capabilities.setProgramming != kFalse &&
      session.capabilities.socketStatus != kFalse) {
    return;
  }
  int style = session.screen.frameStyleBase + 2;
  ScreenFrame(cells, 6, 15, 72, 21, style, kFrameColour);
  ScreenBlank(cells, 7, 16, 71, 20, kFrameColour);
  ScreenVerticalLine(cells, 39, 15, 19, style, kFrameColour);
  ScreenHorizontalLine(cells, 6, 72, 19, style, kFrameColour);
  ScreenFormattedPrint(cells, 18, 15, kFrameColour, "\xB5 \\s1FStatus\\q \xC6");
  ScreenFormattedPrint(cells, 48, 15, kFrameColour, "\xB5 \\s1FLast Device\\q \xC6");
  ScreenBlank(cells, kStatusLeft, 16, kStatusRight, 18, kStatusBoxColour);
  ScreenBlank(cells, kLastLeft, 16, kLastRight, 18, kStatusBoxColour);
}

void ShowDeviceStatus(Session& session, int column, const std::string& text, int colour) {
  // The whole row is blanked first, so that a shorter text does not leave the end of a longer one
  // behind.
  ScreenBlank(session.cells, kStatusLeft, 18, kStatusRight, 18, kStatusBoxColour);
  ScreenPrint(session.cells, column, 18, colour, text);
}

void ShowWaitingForStart(Session& session) {
  ShowDeviceStatus(session, 15, "Waiting for start", kStatusBoxColour);
}

void ShowInProgress(Session& session) {
  ShowDeviceStatus(session, 16, "*  IN PROGRESS", kInProgressColour);
}

void ShowLastDevice(Session& session, const std::string& text, int colour) {
  ScreenBlank(session.cells, kLastLeft, 16, kLastRight, 18, colour);
  // An empty text just clears the box, as is done before each operation starts.
  if (text.empty()) return;
  int width = kLastRight - kLastLeft + 1;
  // The box is 32 columns wide, so 10 characters start at 40 + 11 = 51. A text of 40 would start
  // at 36; it is moved to 40 and cut to 32, which keeps it inside the frame.
  int column = text == "PASS" ? 55 : kLastLeft + (width - static_cast<int>(text.size())) / 2;
  ScreenPrint(session.cells, column < kLastLeft ? kLastLeft : column, 18, colour,
              text.substr(0, static_cast<std::size_t>(width)));
}

void ShowPassTotal(Session& session) {
  // Entry 1 is where passes are counted, while deviceCount takes in failed devices too.
  std::string line = "Pass: " + ZeroPad(NumberText(session.operations.resultCounts[1]), 5) +
                     "  Total: " + ZeroPad(NumberText(session.run.deviceCount), 5);
  ScreenPrint(session.cells, 20, 11, kPassTotalColour, FitText(line, 55));
}
