// A console fed from a script of keys and mouse states, drawing nowhere.
#pragma once

#include <deque>
#include <functional>
#include <string>

#include "platform/console.h"
#include "support/fake_clock.h"

class FakeConsole : public Console {
 public:
  explicit FakeConsole(FakeClock& clock) : clock_(clock) {}

  // Script: keys and mouse states are delivered in the order given.
  void Keys(std::initializer_list<int> keys);
  void Type(const std::string& text);
  void MouseAt(int buttons, int column, int row);  // 1-based screen cell
  void Click(int column, int row);                 // press, then release in place
  // Time passing in the script: the next wait for input lets the fake clock run this long.
  void Pause(double seconds);
  // True when every scripted event was taken.
  bool ScriptDone() const { return script_.empty(); }

  int ReadKey() override;
  bool KeyWaiting() override;
  void PushKey(int key) override { script_.push_front(Event{key, false, {}}); }
  void FlushKeyboard() override;
  MouseState Mouse() override;
  void Present(const CellScreen& screen) override {
    ++presents;
    shown = screen;
    if (onPresent) onPresent(screen);
  }
  void Bell() override { ++bells; }
  void WaitForInput(double maxSeconds, std::span<const int> extraFds) override;

  int bells = 0;
  int presents = 0;
  CellScreen shown{};  // the screen as last presented (a modal box still open)
  // Called on every Present, for tests that look at a screen in the middle of a dialog.
  std::function<void(const CellScreen&)> onPresent;
  // Set when the script ran out and the console began answering Esc so that a
  // routine under test cannot wait forever.
  bool ranDry = false;

 private:
  struct Event {
    int key;
    bool isMouse;
    MouseState mouse;
    double pause = 0;  // > 0: a pause, neither key nor mouse
  };
  bool PauseFirst() const { return !script_.empty() && script_.front().pause > 0; }
  void CountIdle();

  FakeClock& clock_;
  std::deque<Event> script_;
  MouseState mouse_{};
  int idle_ = 0;
};
