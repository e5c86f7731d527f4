// Command exchange state: receive buffer, stop keys, last programmer error and the error table.
#pragma once

#include <array>
#include <cstdint>
#include <random>
#include <string>

#include "session/error_file_entry.h"
#include "text/flags.h"

// Key codes as the console delivers them: a character, or the scan code times 256.
inline constexpr int kKeyEsc = 27;
inline constexpr int kKeyCtrlEnd = 117 * 256;
inline constexpr int kKeyF1 = 59 * 256;

struct ProtocolState {
  // Text received from the programmer port and not yet consumed as a line.
  std::string receiveBuffer;
  Flag stopKeyPressed = kFalse;
  std::array<int, 2> stopKeys{kKeyEsc, kKeyCtrlEnd};
  int stopKey = 0;
  // Error code the programmer named at the last error inquiry.
  int16_t lastProgrammerError = 0;
  // Error texts of the current programmer type, indexed by the programmer's error code.
  ErrorTable errorTable{};
  // Random source of the simulated programmer; seeded from the time of day in simulation mode.
  std::minstd_rand simulationRandom{1};
};
