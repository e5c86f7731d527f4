// A conversion's file, line, keyboard and clock in memory: the file is a byte string, what
// goes to the programmer is collected, and the programmer's bytes and the keys come from a
// script, each once enough of the stream has gone out and enough (fake) time has passed.
#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <span>
#include <string>
#include <vector>

#include "transfer/convert_and_send.h"

class MemoryConvertPort : public ConvertPort {
 public:
  struct Event {
    std::size_t afterSent = 0;  // bytes of the stream sent before it comes
    double atSecond = 0;
    int value = 0;  // a byte from the programmer, or a key code
    bool key = false;
  };

  explicit MemoryConvertPort(std::string fileBytes) : file(std::move(fileBytes)) {}

  long ReadFile(std::span<uint8_t> out) override {
    if (readErrorAt >= 0 && position >= static_cast<std::size_t>(readErrorAt)) return -1;
    std::size_t n = std::min(out.size(), file.size() - position);
    if (readErrorAt >= 0) n = std::min(n, static_cast<std::size_t>(readErrorAt) - position);
    std::copy_n(file.data() + position, n, out.data());
    position += n;
    return static_cast<long>(n);
  }
  int ReceiveByte() override { return Next(false); }
  long SendBytes(std::span<const uint8_t> bytes) override {
    if (lineGone) return -1;
    if (sent.size() >= lineTakesUpTo) return 0;
    std::size_t n = std::min({bytes.size(), chunk, lineTakesUpTo - sent.size()});
    // Stop at the next scripted event, so it comes exactly after its byte count.
    for (const Event& e : events) {
      if (e.afterSent > sent.size()) n = std::min(n, e.afterSent - sent.size());
    }
    if (n != 0) sendTimes.push_back({sent.size(), now});
    sent.insert(sent.end(), bytes.begin(), bytes.begin() + static_cast<long>(n));
    return static_cast<long>(n);
  }
  int TakeKey() override {
    const int key = Next(true);
    return key < 0 ? 0 : key;
  }
  double Seconds() override { return now; }
  void Wait(double maxSeconds) override {
    ++waits;
    now += maxSeconds;
  }
  void Progress(int64_t done, int64_t total) override { progress.push_back({done, total}); }

  std::string file;
  std::size_t position = 0;
  long readErrorAt = -1;  // file offset at which reading fails
  std::deque<Event> events;
  std::vector<uint8_t> sent;
  std::vector<std::pair<std::size_t, double>> sendTimes;  // bytes sent before a write, and when
  std::size_t chunk = 1 << 20;                            // most bytes the line takes per call
  std::size_t lineTakesUpTo = SIZE_MAX;  // the line takes no byte once this many went
  bool lineGone = false;
  double now = 0;
  int waits = 0;
  std::vector<std::pair<int64_t, int64_t>> progress;

 private:
  int Next(bool key) {
    for (auto it = events.begin(); it != events.end(); ++it) {
      if (it->key != key) continue;
      if (it->afterSent > sent.size() || it->atSecond > now) return -1;  // in order of the script
      const int value = it->value;
      events.erase(it);
      return value;
    }
    return -1;
  }
};
