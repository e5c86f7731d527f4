// A session for the parameter dialogs: a programmer type's capabilities, the window the
// dialog drew (read from the screen as last presented) and its texts.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "link/programmer_profile.h"
#include "support/screen_dump.h"
#include "support/test_session.h"

struct ParameterDialogTest : ::testing::Test {
  TestSession t;
  Session& s = t.session;

  void UseType(int type) { ASSERT_TRUE(FillProgrammerCapabilities(type, s.capabilities)); }
  void Fresh(int type) {
    s.parameters = ProgrammingParameters{};
    s.run = RunState{};
    t.console.FlushKeyboard();
    UseType(type);
  }
  // The rows of the screen as last presented, frames as "+", "-" and "|".
  std::vector<std::string> Picture() const {
    std::vector<std::string> rows;
    std::istringstream in(ScreenPicture(t.console.shown));
    for (std::string line; std::getline(in, line);) rows.push_back(line);
    return rows;
  }
  bool Shows(const std::string& text) const {
    return ScreenPicture(t.console.shown).find(text) != std::string::npos;
  }
  // Width and height of the framed window whose top frame holds the title.
  std::pair<int, int> WindowSize(const std::string& title) const {
    std::vector<std::string> rows = Picture();
    for (size_t r = 0; r < rows.size(); ++r) {
      size_t at = rows[r].find(" " + title + " ");
      if (at == std::string::npos) continue;
      size_t left = rows[r].rfind('+', at);
      size_t right = rows[r].find('+', at);
      size_t bottom = r + 1;
      while (bottom < rows.size() && rows[bottom][left] != ' ') ++bottom;
      return {static_cast<int>(right - left + 1), static_cast<int>(bottom - r)};
    }
    return {0, 0};
  }
};
