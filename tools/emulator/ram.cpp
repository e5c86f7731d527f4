// The programmer's RAM: writes, and the sumchecks of the device block and of set members.
#include <algorithm>

#include "answers.h"

namespace emu {

void WriteRam(EngineState& state, uint32_t address, std::string_view bytes) {
  for (size_t i = 0; i < bytes.size(); ++i) {
    uint64_t at = static_cast<uint64_t>(address) + i;
    if (at >= state.ram.size()) break;
    state.ram[at] = static_cast<uint8_t>(bytes[i]);
  }
}

namespace {

uint32_t SumRange(const EngineState& s, uint64_t begin, uint64_t length, uint32_t lanes,
                  uint32_t laneBytes, uint32_t lane) {
  uint32_t sum = 0;
  for (uint64_t off = 0; off < length; ++off) {
    uint64_t at = begin + off;
    if (at >= s.ram.size()) break;
    if ((off / laneBytes) % lanes == lane) sum += s.ram[at];
  }
  return sum;
}

}  // namespace

// Member m of a set: the sets follow one another in RAM, each one device size times the
// devices per word long; inside a set the devices take turns, one device width each.
std::string Sumcheck(const EngineState& s, int member) {
  const int digits = s.config.model->sumcheckDigits;
  uint32_t sum = 0;
  if (member <= 0) {
    uint32_t length = s.blockSize != 0 ? s.blockSize : s.device.sizeBytes;
    sum = SumRange(s, s.beginRam, length, 1, 1, 0);
  } else {
    uint32_t laneBytes = static_cast<uint32_t>(std::max(1, s.device.width / 8));
    uint32_t wordBytes = static_cast<uint32_t>(std::max(s.wordWidth, s.device.width) / 8);
    uint32_t lanes = std::max<uint32_t>(wordBytes / laneBytes, 1);
    uint32_t index = static_cast<uint32_t>(member - 1);
    uint64_t setLength = static_cast<uint64_t>(s.device.sizeBytes) * lanes;
    uint64_t begin = s.beginRam + (index / lanes) * setLength;
    sum = SumRange(s, begin, setLength, lanes, laneBytes, index % lanes);
  }
  std::string text = Hex(sum, 8);
  return text.substr(text.size() - static_cast<size_t>(std::min(digits, 8)));
}

}  // namespace emu
