// State of the device operations: what the set-up learnt from the programmer, the counters of
// the processing session and the per-socket texts.
#pragma once

#include <array>
#include <cstdint>
#include <string>

// Result categories 1..15 ("PASS" ... "OTHER ERRORS"); entry 0 is unused.
inline constexpr int kResultCategories = 16;
// Sockets of the largest set programmer: two modules of fifteen.
inline constexpr int kMaxSockets = 30;

struct OperationsState {
  std::string programmerVersion = "?";
  int16_t socketCountA = 0;
  int16_t socketCountB = 0;
  int16_t deviceWidth = 8;      // data width the programmer reports for the selected device
  int32_t deviceSizeBytes = 0;  // size of one device in bytes
  int16_t deviceFlags = 0;      // DEVICE INQUIRY flags; 0x80 = the gang module supports it
  std::string sentFamilyPinout;

  // How the last processing session ended (the device loops' session result codes); -1 when
  // none ran (no contact, a refused set-up).
  int16_t lastSessionResult = -1;
  // Devices per result category in the current (or last) session.
  std::array<int32_t, kResultCategories> resultCounts{};

  // Per socket (index 0 = socket 1): RAM sumcheck text, result text and whether it is used.
  std::array<std::string, kMaxSockets> socketSumchecks{};
  std::array<std::string, kMaxSockets> socketResults{};
  std::array<bool, kMaxSockets> socketUsed{};

  // Master loads of the socket-set loop: a set was started, and the last one started loaded
  // its masters and read their sumchecks.
  bool masterLoadTried = false;
  bool masterSetLoaded = false;
};
