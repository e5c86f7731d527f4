// Timers, busy indicator and progress bar of the text helpers.
#pragma once

#include <array>
#include <cstdint>

struct TextState {
  static constexpr int kTimerCount = 10;
  // Deadlines on the monotonic clock, by timer number (1 is the one for waits).
  std::array<double, kTimerCount> timerDeadlines{};

  // Busy indicator: off while column or row is 0.
  int16_t busyColumn = 0;
  int16_t busyRow = 0;
  int16_t busyColour = 7;
  int16_t busyIndex = 0;  // next character of SPINNER_CHARS
  bool busyStepped = false;
  double busyLastStep = 0;

  // Progress bar: cells already shaded.
  int16_t progressFilled = 0;
};
