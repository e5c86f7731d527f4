// RAM commands carried out on the emulated RAM: clear, fill (a block on the models that take
// one, all of it on the others), fuse map fill, split and shuffle; and block reads that
// misbehave when the test asks for it.
#include <algorithm>
#include <vector>

#include "answers.h"

namespace emu {

namespace {

// Models whose "^" fills the block set by "<" and ";" rather than all of RAM.
bool FillsBlocks(const ModelProfile& m) {
  static constexpr int kBlockFillTypes[] = {5, 10, 15, 20, 30, 32};
  return std::find(std::begin(kBlockFillTypes), std::end(kBlockFillTypes), m.type) !=
         std::end(kBlockFillTypes);
}

const ReadFault* PlannedReadFault(const EngineState& s) {
  for (const ReadFault& f : s.config.readFaults) {
    if (f.read == 0 || f.read == s.ramReads) return &f;
  }
  return nullptr;
}

}  // namespace

std::string FillRam(EngineState& s, const std::string& arg) {
  std::optional<uint32_t> hex = ParseHex(arg);
  if (!arg.empty() && !hex) return Unknown();
  uint8_t fill = arg.empty() ? 0 : static_cast<uint8_t>(*hex & 0xFF);
  bool block = !arg.empty() && FillsBlocks(*s.config.model);
  uint32_t begin = block ? s.beginRam : 0;
  uint32_t size = (!block || s.blockSize == 0) ? s.config.ramSize : s.blockSize;
  WriteRam(s, begin, std::string(std::min(size, s.config.ramSize), static_cast<char>(fill)));
  return Ok(s);
}

// The fuse map of the selected device is its size in bytes from RAM address 0, one fuse a byte.
std::string FillFuseMap(EngineState& s, const std::string& prefix) {
  std::optional<int> value = ParseDecimal(prefix);
  if (!value || *value < 0 || *value > 1) return Unknown();
  uint32_t size = std::min(s.device.sizeBytes, s.config.ramSize);
  WriteRam(s, 0, std::string(size, static_cast<char>(*value)));
  return Ok(s);
}

// Split: the 16-bit words of the first 2 x midpoint bytes become two 8-bit halves, the low
// bytes below the midpoint and the high bytes from it. Shuffle puts them back together.
std::string SplitOrShuffle(EngineState& s, const std::string& arg, char last) {
  std::optional<uint32_t> midpoint = ParseHex(arg);
  if (!midpoint) return Unknown();
  uint64_t half = std::min<uint64_t>(*midpoint, s.ram.size() / 2);
  std::vector<uint8_t> before(s.ram.begin(), s.ram.begin() + static_cast<long>(2 * half));
  for (uint64_t i = 0; i < half; ++i) {
    if (last == '?') {
      s.ram[i] = before[2 * i];
      s.ram[half + i] = before[2 * i + 1];
    } else {
      s.ram[2 * i] = before[i];
      s.ram[2 * i + 1] = before[half + i];
    }
  }
  return Ok(s);
}

std::string SendRamBlock(EngineState& s) {
  ++s.ramReads;
  const ReadFault* fault = PlannedReadFault(s);
  if (fault == nullptr || s.ioFormat != 10) return SendRam(s);
  if (fault->kind == ReadFault::Kind::kSilent) return {};
  if (fault->kind == ReadFault::Kind::kShortCount) {
    uint32_t size = s.blockSize;
    s.blockSize = 0x80;
    std::string out = SendRam(s);
    s.blockSize = size;
    return out;
  }
  std::string out = SendRam(s);
  // The frame ends in the sum's two bytes before the prompt line ">" CR LF.
  size_t low = out.size() - 4;
  out[low] = static_cast<char>(out[low] ^ 0x01);
  return out;
}

}  // namespace emu
