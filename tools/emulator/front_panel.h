// The front panel of a programmer without remote terminal control (type 40): the operator
// switches between COMPUTER CONTROL and TERMINAL CONTROL by hand, and in terminal control the
// programmer's own RAM editor runs on the line.
#pragma once

#include <string>

#include "engine.h"

namespace emu {

// The operator selects TERMINAL CONTROL: remote commands are no longer understood.
std::string SelectTerminalControl(EngineState& state);
// The operator selects COMPUTER CONTROL: back at the prompt, which is sent.
std::string SelectComputerControl(EngineState& state);
// One byte for the RAM editor: lines ended by CR. "?" shows its screen, "M" address "=" byte
// (hexadecimal) changes one byte of RAM and shows the screen again.
std::string FrontPanelByte(EngineState& state, char c);

}  // namespace emu
