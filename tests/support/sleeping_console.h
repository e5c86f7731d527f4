// A console without keys whose wait really sleeps in poll() on the descriptors it is given, as
// the terminal console does: for exchanges with the emulator over a real pseudo-terminal.
#pragma once

#include <poll.h>

#include <span>
#include <vector>

#include "platform/console.h"

class SleepingConsole : public Console {
 public:
  int ReadKey() override { return 0; }
  bool KeyWaiting() override { return false; }
  void PushKey(int) override {}
  void FlushKeyboard() override {}
  MouseState Mouse() override { return {}; }
  void Present(const CellScreen&) override {}
  void Bell() override {}
  void WaitForInput(double maxSeconds, std::span<const int> fds) override {
    std::vector<pollfd> p;
    for (int fd : fds) p.push_back(pollfd{fd, POLLIN, 0});
    ++waits;
    poll(p.data(), p.size(), static_cast<int>(maxSeconds * 1000) + 1);
  }
  long waits = 0;  // how often it slept
};
