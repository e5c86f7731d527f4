// The real clock: CLOCK_MONOTONIC for timers, local time for dates.
#pragma once

#include "platform/clock.h"

class SystemClock : public Clock {
 public:
  double MonotonicSeconds() override;
  TimeOfDay Now() override;
};
