// The RAM as a file: loaded when the emulator starts, written when it ends, so tests can set
// up and check what the programmer holds.
#pragma once

#include <string>

#include "engine.h"

namespace emu {

// Puts the file's bytes at RAM address 0 (a shorter file leaves the rest as it was). An empty
// result means success, otherwise the text says what was wrong.
std::string LoadRamImage(EngineState& state, const std::string& path);
// Writes the whole RAM to the file.
std::string DumpRamImage(const EngineState& state, const std::string& path);

}  // namespace emu
