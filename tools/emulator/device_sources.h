// Reading the device catalogue's text sources, so the emulator lists the same devices as the
// catalogue the program ships.
#pragma once

#include <string>
#include <vector>

#include "catalogue.h"

namespace emu {

// Replaces `devices` with the devices of the source for the programmer type in `dir`; an
// empty result means success, otherwise the text says what was wrong.
std::string LoadDeviceSources(const std::string& dir, int type,
                              std::vector<EmulatedDevice>& devices);

}  // namespace emu
