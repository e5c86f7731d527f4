// Fuzz target: any bytes as a data load into the programmer emulator, in the format the first
// byte picks, then the quiet line that ends every load and an upload in that format. The
// engine must be back at its commands with its RAM the size it was, and answer the upload
// of a short block with the prompt or a failure.
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <string>
#include <string_view>

#include "engine.h"

namespace {

constexpr int kFormats[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 16, 30,
                            31, 32, 35, 36, 37, 50, 51, 52, 53, 55, 56, 57, 58, 70, 80, 81,
                            82, 83, 85, 86, 87, 88, 89, 90, 91, 92, 94, 95, 96, 97, 98, 99};

bool EndsWith(const std::string& text, std::string_view end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  emu::EngineConfig config;
  config.model = emu::FindModel(5);
  config.ramSize = 0x10000;  // small: quick to fill, and data beyond it is easy to reach
  emu::EngineState e = emu::MakeEngine(std::move(config));
  const int format = kFormats[data[0] % std::size(kFormats)];
  emu::Feed(e, std::to_string(format) + "A\rI\r");
  emu::Feed(e, std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
  emu::LineQuiet(e, 3600);
  if (e.ram.size() != 0x10000) std::abort();
  if (e.mode != emu::InputMode::kCommand) return 0;  // the data held a command that left it
  emu::Feed(e, "\x1b" + std::to_string(format) + "A\r0<\r40;\rFFFFFFFFW\r");  // a short block
  const std::string sent = emu::Feed(e, "O\r");
  if (!EndsWith(sent, ">\r\n") && !EndsWith(sent, "F\r\n")) std::abort();
  return 0;
}
