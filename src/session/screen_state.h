// Window stack, status line, colour set and toolkit state of the screen layer.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/cell_screen.h"
#include "platform/console.h"
#include "session/toolkit_state.h"
#include "text/flags.h"

// One level of the window stack: its save area size and the text origin of a centred window.
struct WindowLevel {
  int saveCells = 0;
  int originColumn = 1;
  int originRow = 1;
  bool fullScreen = false;
  std::vector<Cell> fullScreenSave;
};

struct ScreenState {
  int16_t windowDepth = 0;  // 0..9; the top window's number equals it
  int16_t screenSaveDepth = 0;
  std::string statusPrompt;
  Flag helpActive = kFalse;
  Flag monochromeDisplay = kFalse;
  Flag cgaDisplay = kFalse;
  int16_t dialogColour = 113;
  int16_t listColour = 113;
  int16_t frameStyleBase = 48;

  std::array<WindowLevel, 10> levels{};            // index = window level 1..9
  std::array<std::vector<Cell>, 2> screenSaves{};  // whole-screen saves, levels 1 and 2
  ToolkitState toolkit{};

  // The last mouse state read from the console; zone tests look at it before waiting.
  MouseState mouse{};
  double lastClickTime = -1000;  // time of the previous IsDoubleClick call

  // Set by the shell while the status window shows its "< F2=View >" button.
  Flag statusButtonShown = kFalse;
};
