// Reading the device catalogue's text sources, so the emulator lists the same devices as the
// catalogue the program ships.
#pragma once

#include <string>
#include <vector>

#include "catalogue.h"

namespace emu {

// Replaces `devices` with the devices of <dir>/<type code>.txt and `version` with its version
// text; an empty result means success, otherwise the text says what was wrong.
std::string LoadDeviceSources(const std::string& dir, int type,
                              std::vector<EmulatedDevice>& devices, std::string& version);

}  // namespace emu
