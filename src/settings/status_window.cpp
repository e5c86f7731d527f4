// The "System Status" window of the main screen and the picture of the PC and programmer.
#include "settings/status_window.h"

#include <string>

#include "screen/screen_draw.h"
#include "session/session.h"
#include "settings/non_default_report.h"
#include "settings/process_name.h"
#include "settings/programmer_type_table.h"
#include "text/text_helpers.h"

namespace {

// Draws the status window and the picture of the PC and programmer into session.cells, without
// presenting the cells itself. DrawStatusFrame lays down the empty box, and ShowSystemStatus then
// writes rows 5 to 11 inside it from the run state, options and parameters, so the frame has to be
// drawn first. DrawSystemPicture is independent of both and works below them, in rows 16 to 20.
// Coordinates are screen columns and rows counted from 1.
constexpr int kWindowColour = 23;
constexpr int kTitleColour = 31;
// Text attributes are foreground plus 16 times background: 15 + 1 * 16 = 31 is bright white on
// blue, and 112 = 0 + 7 * 16 is black on light grey.
constexpr int kLabelColour = 15 + 1 * 16;
constexpr int kValueColour = 10 + 1 * 16;
constexpr int kButtonDimColour = 2 + 1 * 16;
constexpr int kLabelEnd = 16;
constexpr int kValueColumn = 20;
// Starting at column 20, 55 characters end at column 74, just inside the window's interior of
// columns 4 to 75.
constexpr int kValueWidth = 55;
constexpr int kButtonColumn = 61;

void StatusLine(Session& session, int row, const std::string& label, const std::string& value) {
  // Right-aligns the label so that it ends in column 16: "Task" has 4 letters and starts at 16 + 1
  // - 4 = 13.
  ScreenPrint(session.cells, kLabelEnd + 1 - static_cast<int>(label.size()), row, kLabelColour,
              label);
  ScreenPrint(session.cells, kValueColumn, row, kValueColour, FitText(value, kValueWidth));
}

std::string SumcheckValue(const Session& session) {
  std::string value = session.run.statusSumcheck;
  int sockets = session.run.devicesPerSet;
  // A sumcheck of "?" gets no suffix. For a set of 4 devices, "1234" becomes "1234 (sum of 4
  // devices)".
  if (value != "?" && session.capabilities.setProgramming && sockets > 1) {
    value += " (sum of " + std::to_string(sockets) + " devices)";
  }
  return value;
}

std::string DeviceValue(const Session& session) {
  // Comes before the name is looked at, so with no operation selected the device is not shown even
  // if one is chosen.
  if (!AnyOperationSelected(session.parameters)) return "Doesn't matter, no operations selected";
  const SystemOptions& o = session.options;
  std::string value = o.deviceName;
  if (value.empty()) return value;
  if (session.capabilities.algorithmFlag) {
    if (o.deviceVariant == 1) value += " [EXT]";
    if (o.deviceVariant == 2) value += " [KC]";
  }
  // The code is added when the option asks for it, unless the device name already contains "F/P".
  if (o.deviceName.find("F/P") == std::string::npos && o.showFamilyPinout) {
    value += " (F/P " + session.run.familyPinoutCode + ")";
  }
  return value;
}

struct PictureColours {
  unsigned char boxFill;
  int boxColour;
  int text;
  int frame;
};

PictureColours PictureColoursFor(const Session& session) {
  // Character 219 is the solid block of the PC character set, so the box shows in its foreground;
  // the colour version fills with blanks and shows its background.
  if (session.screen.monochromeDisplay) return {219, 112, 7, 112};
  return {' ', 23, 23, 113};
}

}  // namespace

void DrawStatusFrame(Session& session) {
  CellScreen& cells = session.cells;
  ScreenFrame(cells, 3, 4, 76, 12, session.screen.frameStyleBase + 2, kWindowColour);
  ScreenPrint(cells, 33, 4, kWindowColour, " System Status");
  // The title printed above is 14 characters long and so covers columns 33 to 46.
  ScreenRecolour(cells, 33, 4, 46, 4, kTitleColour);
  ScreenBlank(cells, 4, 5, 75, 11, kWindowColour);
  // Drawn after the blanking, which would erase it. Column 18 lies between the labels, ending at
  // 16, and the values, starting at 20.
  ScreenVerticalLine(cells, 18, 4, 12, 1, kWindowColour);
}

void ShowSystemStatus(Session& session, int mode, bool f2Active) {
  StatusLine(session, 5, "Task", session.run.currentTaskName);
  StatusLine(session, 6, "Data Source", session.run.statusDataSource);
  StatusLine(session, 7, "Sumcheck", SumcheckValue(session));
  StatusLine(session, 8, "Device", DeviceValue(session));
  StatusLine(session, 9, "Process",
             mode == kStatusLoadingMaster ? "LOAD MASTER" : ProcessName(session.parameters));
  bool nonDefault = ReportNonDefaults(session, false);
  StatusLine(session, 10, "Notes",
             nonDefault ? "Some parameters are set to non-defaults"
                        : "All parameters are set to default values");
  if (nonDefault) {
    // Printed after the Notes line, whose value field runs across columns 20 to 74 and would
    // overwrite the button. The text itself ends at column 58, clear of column 61.
    ScreenPrint(session.cells, kButtonColumn, 10, f2Active ? kValueColour : kButtonDimColour,
                "< F2=View >");
  }
  // Set on every call, so the flag also drops when the parameters return to their defaults.
  session.screen.statusButtonShown = AsFlag(nonDefault);
  if (mode == kStatusCounting) {
    StatusLine(session, 11, "Counts", "");
  } else {
    // Six blanks from column 16 - 5 = 11 erase exactly the label "Counts" left by counting mode.
    ScreenPrint(session.cells, kLabelEnd - 5, 11, kLabelColour, "      ");
  }
}

void DrawSystemPicture(Session& session, bool whole) {
  CellScreen& cells = session.cells;
  PictureColours c = PictureColoursFor(session);
  if (whole) {
    ScreenFrame(cells, 7, 16, 72, 20, session.screen.frameStyleBase, c.frame);
    ScreenBlank(cells, 8, 17, 71, 19, 112);
    ScreenFill(cells, 10, 17, 36, 19, c.boxFill, c.boxColour);
    ScreenPrint(cells, 19, 18, c.text, "Chipmate");
  }
  ScreenFill(cells, 42, 17, 68, 19, c.boxFill, c.boxColour);
  std::string name = ProgrammerTypeName(session.tables, session.options.programmerType);
  // Centres the name on column 55, the middle of the box at 42 to 68: a 9-letter name starts at 55
  // - 4 = 51. The fill above has already removed the previous name.
  ScreenPrint(cells, 55 - static_cast<int>(name.size()) / 2, 18, c.text, name);
  if (session.screen.monochromeDisplay) {
    // Without shadows the link takes all five columns, 37 to 41, between the two boxes.
    ScreenPrint(cells, 37, 18, c.frame, "\x11\xC4\xC4\xC4\x10");
    return;
  }
  // The shadow lies one column right of each box and, further down, one row below it. Row 20 is
  // also the frame's bottom row, so the shadow is drawn over the border.
  for (int column : {37, 69}) {
    ScreenPrint(cells, column, 17, 112, "\xDC");
    ScreenPrint(cells, column, 18, 112, "\xDB");
    ScreenPrint(cells, column, 19, 112, "\xDB");
  }
  ScreenPrint(cells, 11, 20, 112, std::string(27, '\xDF'));
  ScreenPrint(cells, 43, 20, 112, std::string(27, '\xDF'));
  // One character shorter than the monochrome link, as column 37 now holds the PC box's shadow.
  ScreenPrint(cells, 38, 18, c.frame, "\x11\xC4\xC4\x10");
}

void RefreshStatusWindow(Session& session) {
  ShowSystemStatus(session, kStatusNormal, true);
}
