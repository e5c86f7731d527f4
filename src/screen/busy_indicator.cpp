#include "screen/busy_indicator.h"

#include <algorithm>
#include <string>

#include "session/session.h"
#include "text/text_constants.h"

namespace {
constexpr double kStepSeconds = 0.1;
constexpr uint8_t kFullBlock = 0xDB;
constexpr uint8_t kMediumShade = 0xB1;

void Put(Session& session, int column, int row, uint8_t ch, int colour) {
  if (column < 1 || column > CellScreen::kColumns || row < 1 || row > CellScreen::kRows) return;
  session.cells.At(column, row) = Cell{ch, static_cast<uint8_t>(colour)};
}

// done * (width - 1) / total to the nearest whole number, a half to the even neighbour.
int32_t ShadedCells(int32_t done, int32_t total, int width) {
  if (total < 1) return width - 1;
  const int64_t scaled = static_cast<int64_t>(std::max(done, 0)) * (width - 1);
  int64_t cells = scaled / total;
  const int64_t twiceRest = 2 * (scaled % total);
  if (twiceRest > total || (twiceRest == total && cells % 2 != 0)) ++cells;
  return static_cast<int32_t>(std::min<int64_t>(cells, width - 1));
}
}  // namespace

void SetBusyIndicator(Session& session, int column, int row, int colour) {
  session.text.busyColumn = static_cast<int16_t>(column);
  session.text.busyRow = static_cast<int16_t>(row);
  session.text.busyColour = static_cast<int16_t>(colour);
}

void StepBusyIndicator(Session& session) {
  TextState& text = session.text;
  if (text.busyColumn == 0 || text.busyRow == 0) return;
  const double now = session.clock.MonotonicSeconds();
  const double since = now - text.busyLastStep;
  if (text.busyStepped && since <= kStepSeconds && since >= 0) return;
  Put(session, text.busyColumn, text.busyRow,
      static_cast<uint8_t>(SPINNER_CHARS[static_cast<size_t>(text.busyIndex)]), text.busyColour);
  text.busyIndex = static_cast<int16_t>((text.busyIndex + 1) % SPINNER_CHARS.size());
  text.busyLastStep = now;
  text.busyStepped = true;
  session.console.Present(session.cells);
}

void ProgressBar(Session& session, bool start, int row, int column, int width, int32_t done,
                 int32_t total, int colour) {
  if (width < 1) return;
  if (start) {
    const std::string scale =
        "0%" + std::string(static_cast<size_t>(std::max(width - 6, 0)), ' ') + "100%";
    for (int i = 0; i < static_cast<int>(scale.size()); ++i) {
      Put(session, column + i, row - 1, static_cast<uint8_t>(scale[static_cast<size_t>(i)]),
          colour);
    }
    for (int i = 0; i < width; ++i) Put(session, column + i, row, kFullBlock, colour);
    session.text.progressFilled = 0;
  } else {
    const int32_t cells = ShadedCells(done, total, width);
    for (int32_t i = session.text.progressFilled; i <= cells; ++i) {
      Put(session, column + i, row, kMediumShade, colour);
    }
    session.text.progressFilled = static_cast<int16_t>(cells);
  }
  session.console.Present(session.cells);
}
