// Toolkit windows: opening with save area and shadow, closing, window-relative printing,
// titles, lines, the cursor, mouse reads and the option and navigation tables.
#include <algorithm>

#include "screen/screen_draw.h"
#include "screen/toolkit.h"
#include "session/session.h"

namespace {

constexpr int kShadowColour = 0x08;

struct Inside {
  int left, top, right, bottom;
};
Inside InsideOf(const ToolkitWindow& w) {
  if (!w.framed) return {w.left, w.top, w.right, w.bottom};
  return {w.left + 1, w.top + 1, w.right - 1, w.bottom - 1};
}

void DrawShadow(CellScreen& screen, const ToolkitWindow& w) {
  ScreenRecolour(screen, w.right + 1, w.top + 1, w.right + 2, w.bottom + 1, kShadowColour);
  ScreenRecolour(screen, w.left + 2, w.bottom + 1, w.right, w.bottom + 1, kShadowColour);
}

// The screen's cursor follows the top window's.
void SyncCursor(Session& session) {
  CellScreen& cells = session.cells;
  if (session.screen.toolkit.windows.empty()) {
    cells.cursorVisible = false;
    return;
  }
  const ToolkitWindow& w = session.screen.toolkit.windows.back();
  Inside in = InsideOf(w);
  cells.cursorVisible = w.cursorVisible;
  cells.cursorColumn = std::clamp(in.left + w.cursorColumn, 1, CellScreen::kColumns);
  cells.cursorRow = std::clamp(in.top + w.cursorRow, 1, CellScreen::kRows);
}

}  // namespace

int ToolkitOpenWindow(Session& session, int left, int top, int right, int bottom, int frameStyle,
                      int colour, bool withSaveArea) {
  ToolkitWindow w;
  w.left = left;
  w.top = top;
  w.right = right;
  w.bottom = bottom;
  w.frameStyle = frameStyle;
  w.colour = colour;
  w.textColour = colour;
  w.framed = FrameLookOf(frameStyle) != FrameLook::kNone;
  if (withSaveArea) {
    w.hasSaveArea = true;
    w.saveLeft = left;
    w.saveTop = top;
    w.saveRight = right + 2;
    w.saveBottom = bottom + 1;
    w.saveArea = ScreenSaveRect(session.cells, w.saveLeft, w.saveTop, w.saveRight, w.saveBottom);
  }
  ScreenBlank(session.cells, left, top, right, bottom, colour);
  ScreenFrame(session.cells, left, top, right, bottom, frameStyle, colour);
  if (withSaveArea) DrawShadow(session.cells, w);
  session.screen.toolkit.windows.push_back(std::move(w));
  SyncCursor(session);
  return static_cast<int>(session.screen.toolkit.windows.size());
}

void ToolkitCloseWindow(Session& session) {
  auto& windows = session.screen.toolkit.windows;
  if (windows.empty()) return;
  const ToolkitWindow& w = windows.back();
  if (w.hasSaveArea)
    ScreenRestoreRect(session.cells, w.saveLeft, w.saveTop, w.saveRight, w.saveBottom, w.saveArea);
  windows.pop_back();
  SyncCursor(session);
}

int ToolkitWindowCount(const Session& session) {
  return static_cast<int>(session.screen.toolkit.windows.size());
}

ToolkitWindow& TopWindow(Session& session) {
  return session.screen.toolkit.windows.back();
}

ScreenPosition WindowOrigin(const Session& session, int window) {
  const auto& windows = session.screen.toolkit.windows;
  if (window < 1 || window > static_cast<int>(windows.size())) return {1, 1};
  Inside in = InsideOf(windows[window - 1]);
  return {in.left, in.top};
}

void WindowTitle(Session& session, std::string_view title, int colour) {
  if (title.empty() || session.screen.toolkit.windows.empty()) return;
  ToolkitWindow& w = TopWindow(session);
  std::string text = " " + std::string(title) + " ";
  int width = w.right - w.left + 1;
  int len = static_cast<int>(text.size());
  if (len > width - 2) {
    text.resize(std::max(width - 2, 0));
    len = static_cast<int>(text.size());
  }
  int start = w.left + (width - len) / 2;
  ScreenPrint(session.cells, start, w.top, colour ? colour : w.colour, text);
}

void WindowHorizontalLine(Session& session, int row, int colour) {
  if (session.screen.toolkit.windows.empty()) return;
  ToolkitWindow& w = TopWindow(session);
  Inside in = InsideOf(w);
  int screenRow = in.top + row;
  if (screenRow < in.top || screenRow > in.bottom) return;
  int first = w.framed ? w.left : in.left;
  int last = w.framed ? w.right : in.right;
  ScreenHorizontalLine(session.cells, first, last, screenRow, 1, colour ? colour : w.colour);
}

void WindowPrint(Session& session, int column, int row, int colour, std::string_view text) {
  if (session.screen.toolkit.windows.empty()) return;
  Inside in = InsideOf(TopWindow(session));
  int screenRow = in.top + row;
  if (row < 0 || screenRow > in.bottom) return;
  int c = in.left + column;
  for (unsigned char ch : text) {
    if (c >= in.left && c <= in.right)
      session.cells.At(c, screenRow) = Cell{ch, static_cast<uint8_t>(colour)};
    ++c;
  }
}

void WindowFormattedPrint(Session& session, int column, int row, int colour,
                          std::string_view text) {
  for (const ColourRun& run : FormattedRuns(text, colour)) {
    WindowPrint(session, column, row, run.colour, run.text);
    column += static_cast<int>(run.text.size());
  }
}

int FormattedLength(std::string_view text) {
  int n = 0;
  for (const ColourRun& run : FormattedRuns(text, 0)) n += static_cast<int>(run.text.size());
  return n;
}

void WindowClear(Session& session, int colour) {
  if (session.screen.toolkit.windows.empty()) return;
  ToolkitWindow& w = TopWindow(session);
  Inside in = InsideOf(w);
  ScreenBlank(session.cells, in.left, in.top, in.right, in.bottom, colour ? colour : w.colour);
}

void SetEntryColour(Session& session, int colour) {
  if (!session.screen.toolkit.windows.empty()) TopWindow(session).entryColour = colour;
}

void SetTextColour(Session& session, int colour) {
  if (!session.screen.toolkit.windows.empty()) TopWindow(session).textColour = colour;
}

void ShowCursor(Session& session) {
  if (session.screen.toolkit.windows.empty()) return;
  TopWindow(session).cursorVisible = true;
  SyncCursor(session);
}

void HideCursor(Session& session) {
  if (session.screen.toolkit.windows.empty()) return;
  TopWindow(session).cursorVisible = false;
  SyncCursor(session);
}

void PlaceCursor(Session& session, int column, int row) {
  if (session.screen.toolkit.windows.empty()) return;
  TopWindow(session).cursorColumn = column;
  TopWindow(session).cursorRow = row;
  SyncCursor(session);
}

MouseState ReadMouse(Session& session) {
  session.screen.mouse = session.console.Mouse();
  return session.screen.mouse;
}

void ShowMousePointer(Session& session) {
  session.screen.toolkit.mouseShown = true;
}
void HideMousePointer(Session& session) {
  session.screen.toolkit.mouseShown = false;
}

ScreenPosition PointerCell(const Session& session) {
  return {session.screen.mouse.x / 8 + 1, session.screen.mouse.y / 8 + 1};
}

void SetToolkitOption(Session& session, ToolkitOptionId option, int value) {
  session.screen.toolkit.options[static_cast<size_t>(option)] = value;
}

int ToolkitOption(const Session& session, ToolkitOptionId option) {
  return session.screen.toolkit.options[static_cast<size_t>(option)];
}

ScopedToolkitOption::ScopedToolkitOption(Session& session, ToolkitOptionId option, int value)
    : session_(session), option_(option), saved_(ToolkitOption(session, option)) {
  SetToolkitOption(session, option, value);
}

ScopedToolkitOption::~ScopedToolkitOption() {
  SetToolkitOption(session_, option_, saved_);
}

void SetNavigationKey(Session& session, int slot, int key) {
  auto& keys = session.screen.toolkit.navigationKeys;
  if (slot >= 1 && slot < static_cast<int>(keys.size())) keys[slot] = key;
}

int NavigationKey(const Session& session, int slot) {
  const auto& keys = session.screen.toolkit.navigationKeys;
  if (slot < 1 || slot >= static_cast<int>(keys.size())) return 0;
  return keys[slot];
}
