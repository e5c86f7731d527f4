#include "support/fake_console.h"

namespace {
constexpr int kIdleLimit = 20000;
constexpr int kEsc = 27;
}  // namespace

void FakeConsole::Keys(std::initializer_list<int> keys) {
  for (int k : keys) script_.push_back(Event{k, false, {}});
}

void FakeConsole::Type(const std::string& text) {
  for (unsigned char c : text) script_.push_back(Event{c, false, {}});
}

void FakeConsole::MouseAt(int buttons, int column, int row) {
  script_.push_back(Event{0, true, MouseState{buttons, (column - 1) * 8, (row - 1) * 8}});
}

void FakeConsole::Click(int column, int row) {
  MouseAt(1, column, row);
  MouseAt(0, column, row);
}

void FakeConsole::Pause(double seconds) {
  if (seconds > 0) script_.push_back(Event{0, false, {}, seconds});
}

void FakeConsole::CountIdle() {
  if (++idle_ >= kIdleLimit) {
    ranDry = true;
    script_.push_back(Event{kEsc, false, {}});
    idle_ = 0;
  }
}

int FakeConsole::ReadKey() {
  if (script_.empty()) {
    CountIdle();
    return 0;
  }
  if (script_.front().isMouse || PauseFirst()) return 0;
  idle_ = 0;
  int key = script_.front().key;
  script_.pop_front();
  return key;
}

bool FakeConsole::KeyWaiting() {
  if (script_.empty()) CountIdle();
  return !script_.empty() && !script_.front().isMouse && !PauseFirst();
}

void FakeConsole::FlushKeyboard() {
  while (!script_.empty() && !script_.front().isMouse && !PauseFirst()) script_.pop_front();
}

MouseState FakeConsole::Mouse() {
  if (!script_.empty() && script_.front().isMouse) {
    idle_ = 0;
    mouse_ = script_.front().mouse;
    script_.pop_front();
  } else if (script_.empty()) {
    CountIdle();
  }
  return mouse_;
}

void FakeConsole::WaitForInput(double maxSeconds, std::span<const int>) {
  if (PauseFirst()) {
    clock_.Advance(script_.front().pause);
    script_.pop_front();
    return;
  }
  if (!script_.empty()) return;
  CountIdle();
  clock_.Advance(maxSeconds);
}
