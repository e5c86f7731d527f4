// A console whose keys arrive at given fake-clock times, so a test says when the operator
// pressed them whatever the program waits for meanwhile. Every screen presented is kept as
// text, and each hand-over of the terminal to a child program is counted.
#pragma once

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "platform/key_codes.h"
#include "support/fake_console.h"
#include "support/screen_dump.h"

class TimedConsole : public FakeConsole {
 public:
  explicit TimedConsole(FakeClock& clock) : FakeConsole(clock), clock_(clock) {}
  void KeyAt(double at, int key) { timed_.push_back({at, key}); }
  int ReadKey() override {
    if (!ScriptDone()) return FakeConsole::ReadKey();
    if (!Due()) return 0;
    int key = timed_.front().key;
    timed_.pop_front();
    return key;
  }
  bool KeyWaiting() override { return !ScriptDone() ? FakeConsole::KeyWaiting() : Due(); }
  void FlushKeyboard() override {
    FakeConsole::FlushKeyboard();
    while (Due()) timed_.pop_front();
  }
  void WaitForInput(double maxSeconds, std::span<const int> fds) override {
    if (!ScriptDone()) return FakeConsole::WaitForInput(maxSeconds, fds);
    if (Due()) return;
    double step = maxSeconds;
    if (!timed_.empty()) step = std::min(step, timed_.front().at - clock_.now);
    if (timed_.empty() && ++dryWaits_ > kDryLimit) {
      ranDry = true;  // the routine never ended: end the terminal so the test can fail
      timed_.push_back({clock_.now, keys::kAltF1});
      timed_.push_back({clock_.now, keys::kEnter});
    }
    clock_.Advance(std::max(step, 0.0));
  }
  void Present(const CellScreen& screen) override {
    FakeConsole::Present(screen);
    screens.push_back(ScreenText(screen));
  }
  bool Showed(const std::string& text) const {
    for (const auto& rows : screens)
      for (const std::string& row : rows)
        if (row.find(text) != std::string::npos) return true;
    return false;
  }
  MouseState Mouse() override { return ScriptDone() ? MouseState{} : FakeConsole::Mouse(); }
  bool KeysLeft() const { return !timed_.empty(); }
  void HandOverTerminal(const CellScreen& screen) override {
    ++handOvers;
    handedOverScreen = screen;
  }
  void TakeBackTerminal() override { ++takeBacks; }
  int TerminalFd() const override { return terminalFd; }

  int handOvers = 0;
  int takeBacks = 0;
  CellScreen handedOverScreen{};
  int terminalFd = -1;

  std::vector<std::vector<std::string>> screens;

 private:
  static constexpr int kDryLimit = 100000;
  struct Timed {
    double at;
    int key;
  };
  bool Due() const { return !timed_.empty() && timed_.front().at <= clock_.now; }
  FakeClock& clock_;
  std::deque<Timed> timed_;
  int dryWaits_ = 0;
};
