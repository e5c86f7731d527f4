// The small window of a transfer that shows no bar: its title, a line with the busy indicator,
// "Press Esc to Cancel", and a line with the bytes so far and the rate.
#pragma once

#include <cstdint>
#include <string_view>

struct Session;

struct BusyTransferWindow {
  int width;
  std::string_view title;
  std::string_view line;    // "*  Receiving data"
  int indicatorColumn;      // within the window, on the line's row
  std::string_view prompt;  // the status line meanwhile
};

void OpenBusyTransferWindow(Session& session, const BusyTransferWindow& window);
// The bytes so far and the mean rate since started (monotonic seconds).
void ShowBusyTransferBytes(Session& session, const BusyTransferWindow& window, int64_t bytes,
                           double started);
void CloseBusyTransferWindow(Session& session);
