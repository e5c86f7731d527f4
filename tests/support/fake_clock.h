// A clock that moves only when a test (or a fake wait) advances it.
#pragma once

#include "platform/clock.h"

class FakeClock : public Clock {
 public:
  double MonotonicSeconds() override { return now; }
  TimeOfDay Now() override {
    TimeOfDay t = wallStart;
    double s = wallStart.SecondsSinceMidnight() + now;
    t.hour = static_cast<int>(s / 3600) % 24;
    t.minute = static_cast<int>(s / 60) % 60;
    t.second = static_cast<int>(s) % 60;
    t.hundredths = static_cast<int>((s - static_cast<double>(static_cast<long>(s))) * 100);
    return t;
  }
  void Advance(double seconds) { now += seconds; }

  double now = 0;
  TimeOfDay wallStart{2026, 12, 22, 9, 0, 0, 0};
};
