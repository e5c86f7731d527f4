// The socket status window: the gang module's eight cells, or the two socket modules of the
// Series 6000 divided into as many cells as each has sockets.
#include <algorithm>

#include "operations/socket_set.h"
#include "screen/screen_draw.h"
#include "session/session.h"
#include "text/text_helpers.h"

namespace {

// Works out where each socket's cell lies and paints the window in two passes. AreaOf is the one
// source of cell geometry: cell drawing, gang labels and the wide/narrow choice all go through it,
// while the frame code repeats the same arithmetic for its dividers. The frame pass must come
// first, because it blanks the interior that the cell pass then fills. Nothing is kept here
// between calls; the layout follows from the programmer type and the socket counts in the session.
constexpr int kFrameColour = 23;
constexpr int kLabelColour = 0x1A;  // 10 on 1

struct CellArea {
  int left = 0;
  int row = 0;  // the row of the text or mark
  int width = 0;
  int top = 0;
  int bottom = 0;
};

bool GangLayout(const Session& session) {
  return session.options.programmerType == 10;
}

// Sockets count from 1. In the gang layout socket 6 has index 1 in the lower row, so its cell
// starts at column 24 and covers rows 20 to 22.
CellArea AreaOf(const Session& session, int socket) {
  const OperationsState& ops = session.operations;
  if (GangLayout(session)) {
    int index = (socket - 1) % 4;
    bool lower = socket > 4;
    return CellArea{7 + index * 17, lower ? 21 : 17, 16, lower ? 20 : 16, lower ? 22 : 18};
  }
  bool second = socket > ops.socketCountA;
  int count = second ? ops.socketCountB : ops.socketCountA;
  int i = second ? socket - ops.socketCountA : socket;
  // The whole-number share of 60 columns includes the divider. With 8 sockets w is 7, so socket 3
  // starts at column 25 and is 6 wide; the 4 columns left over stay unused at the right.
  int w = count > 0 ? 60 / count : 60;
  int row = second ? 20 : 17;
  return CellArea{10 + (i - 1) * w + 1, row, std::max(1, w - 1), row, row};
}

std::string Label(const Session& session, int socket, bool master) {
  const std::string& sum = session.operations.socketSumchecks[static_cast<std::size_t>(socket - 1)];
  if (master) return "   " + sum + " ";
  int perSet = session.run.devicesPerSet;
  // Also keeps the divisions below from dividing by zero. With two devices per set, socket 5
  // becomes "C1".
  if (perSet < 2) return "";
  char set = static_cast<char>('A' + (socket - 1) / perSet);
  return std::string(" ") + set + NumberText((socket - 1) % perSet + 1) + "  " + sum + " ";
}

// One socket module's box on the Series 6000, a divider between each two of its cells.
void ModuleBox(CellScreen& cells, int top, int sockets, int style) {
  ScreenFrame(cells, 10, top, 70, top + 2, style, kFrameColour);
  if (sockets < 2) return;
  int w = 60 / sockets;
  for (int i = 1; i < sockets; ++i) {
    ScreenVerticalLine(cells, 10 + i * w, top, top + 2, style, kFrameColour);
  }
}

}  // namespace

bool SocketCellsWide(const Session& session) {
  // Gang cells are 16 wide and pass. A module passes with up to three sockets (60 / 3 - 1 = 19)
  // but not with four (14).
  return AreaOf(session, 1).width > 15;
}

int SocketByte(const std::string& status, int socket) {
  std::size_t at = static_cast<std::size_t>(socket - 1) * 3;
  // The last entry may lack its trailing blank. A missing entry reads as 0, just like a real "00".
  if (status.size() < at + 2) return 0;
  auto digit = [](char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return 0;
  };
  return digit(status[at]) * 16 + digit(status[at + 1]);
}

void ShowSocketCell(Session& session, int socket, const std::string& text, int background) {
  CellArea a = AreaOf(session, socket);
  int colour = background * 16 + 15;
  ScreenBlank(session.cells, a.left, a.top, a.left + a.width - 1, a.bottom, colour);
  std::string shown = text;
  if (!SocketCellsWide(session)) {
    if (text == "PASS") {
      shown = "P";
    } else if (text == "INCOMPLETE") {
      shown = "?";
    } else if (text.empty() || text == "EMPTY" || text == "IN PROGRESS") {
      shown = "";
    } else {
      // Any text not named above counts as a failure, so a new harmless status needs its own
      // branch.
      shown = "F";
    }
  }
  // Cutting to the cell width keeps the centring offset below from going negative.
  shown = shown.substr(0, static_cast<std::size_t>(a.width));
  int column = a.left + (a.width - static_cast<int>(shown.size())) / 2;
  ScreenPrint(session.cells, column, a.row, colour, shown);
}

void DrawSocketWindow(Session& session, bool drawFrame, bool master) {
  CellScreen& cells = session.cells;
  int style = session.screen.frameStyleBase + 2;
  const OperationsState& ops = session.operations;
  // The cap keeps the socket indexes within kMaxSockets.
  int total = std::min(kMaxSockets, ops.socketCountA + ops.socketCountB);
  if (drawFrame && GangLayout(session)) {
    ScreenFrame(cells, 6, 15, 74, 23, style, kFrameColour);
    ScreenBlank(cells, 7, 16, 73, 22, kFrameColour);
    ScreenHorizontalLine(cells, 6, 74, 19, style, kFrameColour);
    for (int column : {23, 40, 57}) ScreenVerticalLine(cells, column, 15, 23, style, kFrameColour);
  } else if (drawFrame) {
    ScreenFrame(cells, 7, 15, 73, 23, style, kFrameColour);
    ScreenBlank(cells, 8, 16, 72, 22, kFrameColour);
    ModuleBox(cells, 16, ops.socketCountA, session.screen.frameStyleBase);
    ModuleBox(cells, 19, ops.socketCountB, session.screen.frameStyleBase);
  }
  if (drawFrame) return;
  for (int socket = 1; socket <= total; ++socket) {
    std::size_t i = static_cast<std::size_t>(socket - 1);
    if (GangLayout(session)) {
      CellArea a = AreaOf(session, socket);
      // Labels sit on the frame's own lines, rows 15 and 19, one above each cell.
      ScreenPrint(cells, a.left + 1, a.top - 1, kLabelColour,
                  ops.socketUsed[i] ? Label(session, socket, master) : std::string());
    }
    ShowSocketCell(session, socket, "", ops.socketUsed[i] ? 2 : 1);
  }
}
