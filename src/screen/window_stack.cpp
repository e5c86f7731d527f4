// The window stack over the toolkit's windows, and the two whole-screen save buffers.
#include "screen/window_stack.h"

#include <algorithm>

#include "screen/screen_draw.h"
#include "screen/toolkit.h"
#include "session/session.h"

namespace {
constexpr int kMaxDepth = 9;
constexpr int kFullScreenStyle = 23;
}  // namespace

void OpenWindow(Session& session, int left, int top, int right, int bottom, int frameStyle,
                int colour, bool withDivider) {
  ScreenState& s = session.screen;
  ++s.windowDepth;
  int depth = s.windowDepth;
  if (depth > kMaxDepth) return;
  WindowLevel& level = s.levels[depth];
  level = WindowLevel{};
  level.saveCells = depth >= 2 ? (right - left + 3) * (bottom - top + 2) : 0;
  ToolkitOpenWindow(session, left, top, right, bottom, frameStyle, colour, depth >= 2);
  HideCursor(session);
  if (withDivider) WindowHorizontalLine(session, bottom - top - 3, colour);
}

void OpenCenteredWindow(Session& session, int width, int height, int colour, bool withDivider) {
  int left = 41 - width / 2;
  int top = height == 23 ? 1 : 13 - height / 2;
  int right = left + width - 1;
  int bottom = top + height - 1;
  OpenWindow(session, left, top, right, bottom, session.screen.frameStyleBase + 2, colour,
             withDivider);
  if (session.screen.windowDepth > kMaxDepth) return;
  SetTextColour(session, colour);
  WindowLevel& level = session.screen.levels[session.screen.windowDepth];
  level.originColumn = left + 3;
  level.originRow = top + 2;
}

void CloseWindow(Session& session) {
  ScreenState& s = session.screen;
  if (s.windowDepth <= 0) return;
  if (s.windowDepth <= kMaxDepth) {
    ToolkitCloseWindow(session);
    s.levels[s.windowDepth] = WindowLevel{};
  }
  --s.windowDepth;
}

void PushFullScreenWindow(Session& session) {
  ScreenState& s = session.screen;
  ++s.windowDepth;
  int depth = s.windowDepth;
  if (depth > kMaxDepth) return;
  WindowLevel& level = s.levels[depth];
  level = WindowLevel{};
  level.fullScreen = true;
  if (depth >= 2) {
    level.saveCells = CellScreen::kColumns * CellScreen::kRows;
    level.fullScreenSave =
        ScreenSaveRect(session.cells, 1, 1, CellScreen::kColumns, CellScreen::kRows);
  }
  ToolkitOpenWindow(session, 1, 1, CellScreen::kColumns, CellScreen::kRows, kFullScreenStyle, 7,
                    false);
  HideCursor(session);
}

void PopFullScreenWindow(Session& session) {
  ScreenState& s = session.screen;
  if (s.windowDepth <= 0) return;
  if (s.windowDepth <= kMaxDepth) {
    WindowLevel& level = s.levels[s.windowDepth];
    ToolkitCloseWindow(session);
    if (!level.fullScreenSave.empty())
      ScreenRestoreRect(session.cells, 1, 1, CellScreen::kColumns, CellScreen::kRows,
                        level.fullScreenSave);
    level = WindowLevel{};
  }
  --s.windowDepth;
}

int WindowColumn(const Session& session, int column) {
  int depth = std::min<int>(session.screen.windowDepth, kMaxDepth);
  return column + session.screen.levels[std::max(depth, 0)].originColumn - 1;
}

int WindowRow(const Session& session, int row) {
  int depth = std::min<int>(session.screen.windowDepth, kMaxDepth);
  return row + session.screen.levels[std::max(depth, 0)].originRow - 1;
}

void SaveScreen(Session& session) {
  ScreenState& s = session.screen;
  ++s.screenSaveDepth;
  if (s.screenSaveDepth <= 2) {
    auto& buffer = s.screenSaves[s.screenSaveDepth - 1];
    buffer.assign(session.cells.cells.begin(), session.cells.cells.end());
  }
}

void RestoreScreen(Session& session) {
  ScreenState& s = session.screen;
  if (s.screenSaveDepth <= 0) return;
  if (s.screenSaveDepth <= 2) {
    auto& buffer = s.screenSaves[s.screenSaveDepth - 1];
    if (buffer.size() == session.cells.cells.size())
      std::copy(buffer.begin(), buffer.end(), session.cells.cells.begin());
    buffer.clear();
    buffer.shrink_to_fit();
  }
  --s.screenSaveDepth;
}
