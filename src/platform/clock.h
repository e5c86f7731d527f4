// The one source of time: a monotonic clock for timers and the wall clock for log dates.
#pragma once

#include <cstdint>

struct TimeOfDay {
  int year = 1980;
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;
  int hundredths = 0;
  double SecondsSinceMidnight() const {
    return hour * 3600.0 + minute * 60.0 + second + hundredths / 100.0;
  }
};

class Clock {
 public:
  virtual ~Clock() = default;
  // Seconds from an arbitrary start; never goes back.
  virtual double MonotonicSeconds() = 0;
  // Local date and time.
  virtual TimeOfDay Now() = 0;
};
