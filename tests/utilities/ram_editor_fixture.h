// The RAM editor against the emulator engine on the fake clock, with an operator who acts
// step by step once the text of the step is on the screen: a key, a click, or something done
// to the programmer meanwhile.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "operations/process_fixture.h"
#include "support/fake_console.h"
#include "support/screen_dump.h"

inline constexpr const char* kEditorShown = "Cursor at location:";

class StepConsole : public FakeConsole {
 public:
  using FakeConsole::FakeConsole;
  struct Step {
    std::string text;
    int key = 0;
    int column = 0, row = 0;       // a click there when column is not 0
    std::function<void()> action;  // done instead of a key when set
  };
  void Key(int key, const std::string& text = kEditorShown) {
    steps.push_back({text, key, 0, 0, {}});
  }
  void Type(const std::string& keys) {
    for (unsigned char c : keys) Key(c);
  }
  void ClickAt(int column, int row) { steps.push_back({kEditorShown, 0, column, row, {}}); }
  void Then(std::function<void()> action) { steps.push_back({kEditorShown, 0, 0, 0, action}); }

  void Present(const CellScreen& screen) override {
    FakeConsole::Present(screen);
    bool editor = ScreenRow(screen, 1).find(kEditorShown) != std::string::npos;
    if (editor) editorScreen = screen;
    while (!steps.empty() && ScriptDone()) {
      if (ScreenPicture(screen).find(steps.front().text) == std::string::npos) return;
      Step step = steps.front();
      steps.pop_front();
      if (step.action) {
        step.action();
        continue;
      }
      if (step.column != 0)
        Click(step.column, step.row);
      else
        PushKey(step.key);
      return;
    }
  }

  std::deque<Step> steps;
  CellScreen editorScreen{};  // the editor as last shown
};

struct EditorFixture {
  explicit EditorFixture(int programmerType = 35) : type(programmerType), peer(programmerType) {
    PrepareSession(session, programmerType);
    attached = AttachEnginePeer(session, peer);
    // As contact leaves the programmer port: XON/XOFF on.
    KitFlowControlOn(session.link, session.run.programmerPortHandle, 20, 80, 17, 19);
  }
  int Writes() const {
    std::vector<std::string> c = peer.Commands();
    return static_cast<int>(std::count(c.begin(), c.end(), "I"));
  }
  std::string Ram(uint32_t at, std::size_t n) const {
    auto from = peer.engine.ram.begin() + static_cast<long>(at);
    return std::string(from, from + static_cast<long>(n));
  }
  // Hexadecimal row r (0-15) of the editor as last shown.
  std::string HexRow(int r) const { return ScreenRow(console.editorScreen, 4 + r, 13, 59); }

  int type;
  FakeClock clock;
  StepConsole console{clock};
  Session session{clock, console};
  EnginePeer peer;
  bool attached = false;
};
