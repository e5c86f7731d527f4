// JEDEC transmission: STX, the design specification up to the first "*", then fields, each an
// identifier and its text ended by "*": "QF" the number of fuses, "F" the state of every fuse
// that no "L" field names, "L" a decimal fuse number and the states ("0", "1", with blanks and
// line ends between them) of the fuses from it on, "C" the fuse checksum (four hexadecimal
// digits: the 16-bit sum of the 8-bit words that fuses 0, 1, 2 ... fill from their lowest bit
// on). The other fields (notes, pins, test vectors, security fuse) are read past. ETX ends the
// fields; four hexadecimal digits follow it, the 16-bit sum of every character from STX to ETX
// ("0000": none computed).
// The full form sends the informational fields as well (design specification text, a note,
// the default state); the kernel only what programming needs: the fuse count, the fuse lists
// and the checksum.
#include "jedec.h"

#include <algorithm>

#include "answers.h"

namespace emu {

namespace {

constexpr char kStx = 0x02;
constexpr char kEtx = 0x03;

enum Step : int {
  kBeforeStx = 0,
  kDesignSpecification,
  kBetweenFields,
  kFuseNumber,
  kFuseStates,
  kOtherField,
  kAfterEtx,
};

constexpr size_t kFusesPerList = 64;

void Fault(Transfer& t, int code) {
  if (t.error == 0) t.error = code;
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool IsDecimal(std::string_view text) {
  return !text.empty() && text.size() <= 9 &&
         text.find_first_not_of("0123456789") == std::string_view::npos;
}

// Fuse numbers are file addresses: the begin address and the I/O offset move them in RAM.
void SetFuses(EngineState& s, uint32_t fuse, std::string_view states) {
  const uint64_t at = RamAddress(s, fuse);
  if (at + states.size() > s.ram.size()) Fault(s.transfer, kErrorBeyondRam);
  WriteRam(s, static_cast<uint32_t>(at), states);
}

// The end of the fuses that have a place in RAM: from the I/O offset on, as many as RAM holds
// from the begin address.
uint64_t EndOfRamFuses(const EngineState& s) {
  const uint64_t room = s.beginRam < s.ram.size() ? s.ram.size() - s.beginRam : 0;
  return FileOffset(s) + room;
}

// "F" fills every fuse of "QF" from the I/O offset on; it waits for "QF" if it came first.
void ApplyDefaultState(EngineState& s) {
  Transfer& t = s.transfer;
  const uint32_t first = FileOffset(s);
  if (t.fuseDefault < 0 || t.fuseCount <= first) return;
  if (t.fuseCount > EndOfRamFuses(s)) Fault(t, kErrorBeyondRam);
  const auto count = static_cast<size_t>(std::min<uint64_t>(t.fuseCount, EndOfRamFuses(s)) - first);
  WriteRam(s, s.beginRam, std::string(count, static_cast<char>(t.fuseDefault)));
}

// The fuse checksum over the fuses from the I/O offset up to the fuse count (without "QF",
// the last fuse listed), those beyond RAM counting as 0: fuse n adds bit n mod 8 of its word.
uint32_t FuseChecksum(const EngineState& s) {
  const Transfer& t = s.transfer;
  const uint64_t end =
      std::min<uint64_t>(t.fuseCount != 0 ? t.fuseCount : t.fusesListed, EndOfRamFuses(s));
  uint32_t sum = 0;
  for (uint32_t fuse = FileOffset(s); fuse < end; ++fuse) {
    if ((s.ram[RamAddress(s, fuse)] & 1) != 0) sum += 1u << (fuse % 8);
  }
  return sum & 0xFFFF;
}

// A field other than "L", its text without the "*".
void OtherField(EngineState& s, std::string_view field) {
  Transfer& t = s.transfer;
  if (field.substr(0, 2) == "QF") {
    const std::string_view digits = field.substr(2);
    if (!IsDecimal(digits)) return Fault(t, kErrorBadRecord);
    // Up to nine digits: more than the six the command numbers take, and it fits 32 bits.
    t.fuseCount = static_cast<uint32_t>(std::stoul(std::string(digits)));
    ApplyDefaultState(s);
  } else if (field[0] == 'F') {
    if (field.size() != 2 || (field[1] != '0' && field[1] != '1')) return Fault(t, kErrorBadRecord);
    t.fuseDefault = field[1] - '0';
    ApplyDefaultState(s);
  } else if (field[0] == 'C') {
    const std::optional<uint32_t> sum =
        field.size() == 5 ? ParseHex(field.substr(1)) : std::optional<uint32_t>();
    if (!sum) return Fault(t, kErrorBadRecord);
    if (*sum != FuseChecksum(s)) Fault(t, kErrorBadSumcheck);
  }
}

void FieldStart(Transfer& t, char c) {
  if (IsBlank(c) || c == '*') return;
  t.step = c == 'L' ? kFuseNumber : kOtherField;
  t.chunk.clear();
  t.record.assign(1, c);
}

void FuseNumberByte(Transfer& t, char c) {
  if (c >= '0' && c <= '9' && t.chunk.size() < 10) {
    t.chunk += c;
    return;
  }
  if (!IsDecimal(t.chunk) || (!IsBlank(c) && c != '*')) {
    Fault(t, kErrorBadRecord);
    t.step = c == '*' ? kBetweenFields : kOtherField;  // read past the rest of the field
    return;
  }
  t.address = static_cast<uint32_t>(std::stoul(t.chunk));
  t.step = c == '*' ? kBetweenFields : kFuseStates;
}

void FuseStateByte(EngineState& s, char c) {
  Transfer& t = s.transfer;
  if (c == '0' || c == '1') {
    SetFuses(s, t.address, std::string(1, static_cast<char>(c - '0')));
    t.fusesListed = std::max(t.fusesListed, ++t.address);
  } else if (c == '*') {
    t.step = kBetweenFields;
  } else if (!IsBlank(c)) {
    Fault(t, kErrorBadRecord);
    t.step = kOtherField;
  }
}

// After ETX: the transmission checksum, then the line end (or the quiet line) ends the load.
bool AfterEtxByte(Transfer& t, char c) {
  if (c == '\r' || c == '\n') {
    if (!t.chunk.empty() && t.chunk.size() != 4) Fault(t, kErrorBadRecord);
    return true;
  }
  const bool hex = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
  if (!hex || t.chunk.size() == 4) return Fault(t, kErrorBadRecord), false;
  t.chunk += c;
  if (t.chunk.size() == 4 && t.chunk != "0000" && *ParseHex(t.chunk) != (t.sum & 0xFFFF))
    Fault(t, kErrorBadSumcheck);
  return false;
}

}  // namespace

bool IsJedecFormat(int format) {
  return format == 91 || format == 92;
}

bool JedecByte(EngineState& s, char c) {
  Transfer& t = s.transfer;
  if (t.step == kBeforeStx) {
    if (c == kStx) t.step = kDesignSpecification, t.sum = Byte(c);
    return false;
  }
  if (t.step == kAfterEtx) return AfterEtxByte(t, c);
  t.sum += Byte(c);
  if (c == kEtx) {
    if (t.step != kBetweenFields) Fault(t, kErrorBadRecord);  // a field without its "*"
    t.step = kAfterEtx;
    t.chunk.clear();
    return false;
  }
  switch (t.step) {
    case kDesignSpecification:
      if (c == '*') t.step = kBetweenFields;
      return false;
    case kBetweenFields:
      FieldStart(t, c);
      return false;
    case kFuseNumber:
      FuseNumberByte(t, c);
      return false;
    case kFuseStates:
      FuseStateByte(s, c);
      return false;
    default:
      if (c == '*') {
        OtherField(s, t.record);
        t.step = kBetweenFields;
      } else if (t.record.size() < kMaxLine && c != '\r' && c != '\n') {
        t.record += c;
      }
      return false;
  }
}

bool JedecEndsWhenQuiet(const EngineState& s) {
  const Transfer& t = s.transfer;
  return t.step == kAfterEtx && (t.chunk.empty() || t.chunk.size() == 4);
}

std::string JedecImage(int format, std::string_view block, uint32_t origin) {
  const bool full = format == 91;
  const uint32_t end = origin + static_cast<uint32_t>(block.size());
  const size_t digits = std::max<size_t>(std::to_string(end == 0 ? 0 : end - 1).size(), 4);
  std::string text(1, kStx);
  text += full ? "CHIPMATE EMULATOR FUSE MAP*\r\nN RAM FROM THE BEGIN ADDRESS*\r\n" : "*\r\n";
  text += "QF" + std::to_string(end) + "*\r\n";
  if (full) text += "F0*\r\n";
  uint32_t checksum = 0;
  for (size_t at = 0; at < block.size(); at += kFusesPerList) {
    std::string number = std::to_string(origin + at);
    number.insert(0, digits - std::min(digits, number.size()), '0');
    text += "L" + number + " ";
    for (size_t i = at; i < std::min(block.size(), at + kFusesPerList); ++i) {
      const bool one = (Byte(block[i]) & 1) != 0;
      text += one ? '1' : '0';
      if (one) checksum += 1u << ((origin + i) % 8);
    }
    text += "*\r\n";
  }
  text += "C" + Hex(checksum & 0xFFFF, 4) + "*\r\n";
  text += kEtx;
  uint32_t sum = 0;
  for (char c : text) sum += Byte(c);
  return text + Hex(sum & 0xFFFF, 4) + "\r\n";
}

}  // namespace emu
