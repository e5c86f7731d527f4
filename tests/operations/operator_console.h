// A console with an operator in front of it: each answer is a key pressed once its text
// shows anywhere on the screen, in the order given ("Press Enter to begin" -> Enter).
#pragma once

#include <deque>
#include <string>
#include <utility>

#include "support/fake_console.h"
#include "support/screen_dump.h"

class OperatorConsole : public FakeConsole {
 public:
  using FakeConsole::FakeConsole;
  // The key pressed when the text is next seen.
  void When(const std::string& text, int key) { answers.emplace_back(text, key); }

  void Present(const CellScreen& screen) override {
    FakeConsole::Present(screen);
    if (answers.empty() || !ScriptDone()) return;
    for (const std::string& row : ScreenText(screen)) {
      if (row.find(answers.front().first) == std::string::npos) continue;
      PushKey(answers.front().second);
      answers.pop_front();
      return;
    }
  }

  std::deque<std::pair<std::string, int>> answers;
};
