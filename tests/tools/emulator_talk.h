// Talking to the emulator engine in tests: one byte at a time, as a slow line delivers them,
// and a type 5 programmer with the built-in device list.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "engine.h"

inline std::string Talk(emu::EngineState& e, const std::string& bytes) {
  std::string out;
  for (char c : bytes) out += emu::Feed(e, std::string_view(&c, 1));
  return out;
}

inline emu::EngineState Type5Emulator() {
  emu::EngineConfig config;
  config.model = emu::FindModel(5);
  config.devices = emu::BuiltInDevices();
  return emu::MakeEngine(std::move(config));
}
