// The pty loop's side of the transfer options: the RAM image written after each load, the raw
// capture of each load, the late first XON and the slow master load.
#pragma once

#include <chrono>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine.h"
#include "transfer_plan.h"

namespace emu {

struct TransferIo {
  TransferPlan plan;
  std::ofstream capture;
  bool xonArmed = false;
  std::chrono::steady_clock::time_point xonAt;
};

// Feeds the PC's bytes to the engine, keeping the bytes of a load in the capture and writing
// the RAM image once a load has ended. The engine's answer.
std::string FeedWithTransferIo(TransferIo& io, EngineState& engine, std::string_view bytes);
// Bytes that are due now (the late XON), and how long until the next are due (ms, -1 none).
std::string DueTransferBytes(TransferIo& io, EngineState& engine, int& nextMs);
// Extra delay of the answer to the commands just taken (the slow "L").
int TransferAnswerDelayMs(const TransferIo& io, const std::vector<std::string>& received);
// The RAM image at the end.
void CloseTransferIo(TransferIo& io, const EngineState& engine);

}  // namespace emu
