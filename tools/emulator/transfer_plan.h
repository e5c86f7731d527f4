// How the emulated programmer misbehaves or reports during data transfers, from the command
// line: its RAM image written after each load, a raw capture of each load,
// silence, a held XOFF or a late first XON in a load, a wrong format-10 upload sum, a slow
// master load.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace emu {

struct EngineConfig;

struct TransferPlan {
  std::string ramOut;   // the whole RAM written here after every load and at the end
  std::string capture;  // the bytes of the last load, as they came
  int64_t silentAfter = -1;
  int64_t xoffAfter = -1;
  int lateXonMs = -1;  // the opening XON of a high-speed load this late (-1: at once)
  bool wrongUploadSum = false;
  int slowLoadMs = 0;  // the answer to "L" this late
};

// Takes the option at args[i] (and its value) when it is one of these; error says what was
// wrong with it. False when args[i] is none of them.
bool ParseTransferOption(const std::vector<std::string>& args, size_t& i, TransferPlan& plan,
                         std::string& error);

// What the engine itself plays.
void ApplyTransferPlan(const TransferPlan& plan, EngineConfig& config);

extern const char kTransferUsage[];

}  // namespace emu
