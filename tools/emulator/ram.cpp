// The programmer's RAM: sumchecks of the device block and of set members, and data records
// received after a load command (Intel hex and Motorola S-records).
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

namespace {

std::string HexBytes(std::string_view text, bool* ok) {
  std::string bytes;
  *ok = text.size() % 2 == 0;
  for (size_t i = 0; *ok && i < text.size(); i += 2) {
    std::optional<uint32_t> v = ParseHex(text.substr(i, 2));
    if (!v)
      *ok = false;
    else
      bytes += static_cast<char>(*v);
  }
  return bytes;
}

bool BadRecord(EngineState& s, int code = kErrorBadRecord) {
  s.lastError = code;
  s.transferError = true;
  return false;
}

// The address of a record as RAM sees it: the I/O offset is taken off when one is set.
uint32_t RamAddress(const EngineState& s, uint32_t recordAddress) {
  uint32_t offset = s.ioOffset == 0xFFFFFFFF ? 0 : s.ioOffset;
  return recordAddress - offset + s.beginRam;
}

bool IntelRecord(EngineState& s, const std::string& line) {
  bool ok = false;
  std::string bytes = HexBytes(std::string_view(line).substr(1), &ok);
  if (!ok || bytes.size() < 5) return BadRecord(s);
  uint8_t sum = 0;
  for (char b : bytes) sum = static_cast<uint8_t>(sum + static_cast<uint8_t>(b));
  size_t count = static_cast<uint8_t>(bytes[0]);
  if (bytes.size() != count + 5) return BadRecord(s);
  if (sum != 0) return BadRecord(s, kErrorBadSumcheck);
  uint32_t address = (static_cast<uint8_t>(bytes[1]) << 8) | static_cast<uint8_t>(bytes[2]);
  uint8_t type = static_cast<uint8_t>(bytes[3]);
  if (type == 1) return false;
  if (type == 0) WriteRam(s, RamAddress(s, address), std::string_view(bytes).substr(4, count));
  return true;
}

bool MotorolaRecord(EngineState& s, const std::string& line) {
  if (line.size() < 4) return BadRecord(s);
  char kind = line[1];
  bool ok = false;
  std::string bytes = HexBytes(std::string_view(line).substr(2), &ok);
  if (!ok || bytes.empty() || static_cast<uint8_t>(bytes[0]) + 1u != bytes.size()) {
    return BadRecord(s);
  }
  uint8_t sum = 0;
  for (char b : bytes) sum = static_cast<uint8_t>(sum + static_cast<uint8_t>(b));
  if (sum != 0xFF) return BadRecord(s, kErrorBadSumcheck);
  if (kind >= '7' && kind <= '9') return false;
  size_t addressBytes = kind == '1' ? 2 : kind == '2' ? 3 : kind == '3' ? 4 : 0;
  if (addressBytes == 0 || bytes.size() < addressBytes + 2) return true;
  uint32_t address = 0;
  for (size_t i = 0; i < addressBytes; ++i) {
    address = (address << 8) | static_cast<uint8_t>(bytes[1 + i]);
  }
  size_t dataBytes = bytes.size() - addressBytes - 2;
  WriteRam(s, RamAddress(s, address), std::string_view(bytes).substr(1 + addressBytes, dataBytes));
  return true;
}

}  // namespace

// A bad record ends the transfer and leaves its error for "H" and "X" to report.
bool ReceiveDataLine(EngineState& s, const std::string& line) {
  if (line[0] == ':') return IntelRecord(s, line);
  if (line[0] == 'S') return MotorolaRecord(s, line);
  return true;  // other formats pass unread for now
}

}  // namespace emu
