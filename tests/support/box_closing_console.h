// An operator at a real pseudo-terminal who closes every box with Enter, and counts the boxes
// that said `watched`; the waits really sleep on the port.
#pragma once

#include <string>
#include <utility>

#include "screen/keys.h"
#include "support/screen_dump.h"
#include "support/sleeping_console.h"

class OperatorAtPty : public SleepingConsole {
 public:
  explicit OperatorAtPty(std::string watched = "") : watched_(std::move(watched)) {}
  int ReadKey() override {
    int key = pending_;
    pending_ = 0;
    return key;
  }
  bool KeyWaiting() override { return pending_ != 0; }
  void Present(const CellScreen& screen) override {
    bool seen = false;
    for (const std::string& row : ScreenText(screen)) {
      if (row.find("< OK >") != std::string::npos) pending_ = kEnter;
      if (!watched_.empty() && row.find(watched_) != std::string::npos) seen = true;
    }
    if (seen && !showing_) boxes += 1;
    showing_ = seen;
  }
  int boxes = 0;

 private:
  std::string watched_;
  bool showing_ = false;
  int pending_ = 0;
};
