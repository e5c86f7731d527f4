// Window stack, status line, colour set and toolkit state of the screen layer.
#pragma once

#include <cstdint>
#include <string>

#include "shell/flags.h"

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
};
