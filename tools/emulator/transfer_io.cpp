// RAM image files, load capture and the timed transfer misbehaviours of the pty loop.
#include "transfer_io.h"

#include <cstdio>

namespace emu {

namespace {

using Clock = std::chrono::steady_clock;

void WriteRamImage(const TransferIo& io, const EngineState& engine) {
  if (io.plan.ramOut.empty()) return;
  std::string temporary = io.plan.ramOut + ".part";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(engine.ram.data()),
              static_cast<std::streamsize>(engine.ram.size()));
  }
  std::rename(temporary.c_str(), io.plan.ramOut.c_str());  // readers never see half an image
}

bool IsMasterLoad(const std::string& command) {
  return !command.empty() && command.back() == 'L' &&
         command.find_first_not_of("0123456789") == command.size() - 1;
}

}  // namespace

std::string FeedWithTransferIo(TransferIo& io, EngineState& engine, std::string_view bytes) {
  std::string answer;
  for (char c : bytes) {
    bool loading = engine.mode == InputMode::kReceive;
    if (loading && io.capture.is_open()) io.capture.put(c);
    answer += Feed(engine, std::string_view(&c, 1));
    if (!loading && engine.mode == InputMode::kReceive) {
      if (!io.plan.capture.empty())
        io.capture.open(io.plan.capture, std::ios::binary | std::ios::trunc);
      if (engine.transfer.xonOwed && io.plan.lateXonMs >= 0) {
        io.xonArmed = true;
        io.xonAt = Clock::now() + std::chrono::milliseconds(io.plan.lateXonMs);
      }
    }
    if (loading && engine.mode != InputMode::kReceive) {
      io.capture.close();
      WriteRamImage(io, engine);
    }
  }
  if (io.capture.is_open()) io.capture.flush();
  return answer;
}

std::string DueTransferBytes(TransferIo& io, EngineState& engine, int& nextMs) {
  nextMs = -1;
  if (!io.xonArmed) return {};
  Clock::time_point now = Clock::now();
  if (now < io.xonAt) {
    nextMs = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(io.xonAt - now).count());
    return {};
  }
  io.xonArmed = false;
  engine.transfer.xonOwed = false;
  return "\x11";
}

int TransferAnswerDelayMs(const TransferIo& io, const std::vector<std::string>& received) {
  for (const std::string& command : received) {
    if (IsMasterLoad(command)) return io.plan.slowLoadMs;
  }
  return 0;
}

void CloseTransferIo(TransferIo& io, const EngineState& engine) {
  io.capture.close();
  WriteRamImage(io, engine);
}

}  // namespace emu
