// Waiting on a real pseudo-terminal: bytes reach the other side a moment after the write, later
// still on a loaded machine, so tests wait for a condition rather than for a fixed time.
#pragma once

#include <unistd.h>

// Polls `condition` every millisecond until it holds, for up to ten seconds; its last value.
template <class Condition>
bool Eventually(Condition condition) {
  for (int i = 0; i < 10000; ++i) {
    if (condition()) return true;
    usleep(1000);
  }
  return condition();
}
