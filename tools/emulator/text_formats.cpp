// Tektronix hex: "/" address(4) length(2) checksum(2: the nibble sum of address and length)
// data checksum(2: the nibble sum of the data); a length of 0 ends the data.
// Tektronix extended: "%" length(2: characters after "%") type(1: 6 data, 8 end)
// checksum(2: the nibble sum of every other character) address size(1) address data.
// ASCII hex: everything before STX (or SOH) is ignored; "$Ahhhh," sets the address ("." for ","
// where the separator is a comma), "$Shhhh," is a sum that is not checked; each byte is two
// digits followed by the separator; ETX ends the data.
#include "text_formats.h"

#include "answers.h"

namespace emu {

namespace {

constexpr char kStx = 0x02;
constexpr char kSoh = 0x01;
constexpr char kEtx = 0x03;

int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

uint32_t NibbleSum(std::string_view digits) {
  uint32_t sum = 0;
  for (char c : digits) sum += static_cast<uint32_t>(DigitValue(c));
  return sum & 0xFF;
}

bool AllDigits(std::string_view text) {
  for (char c : text) {
    if (DigitValue(c) < 0) return false;
  }
  return true;
}

void Fault(Transfer& t, int code) {
  if (t.error == 0) t.error = code;
}

void Place(EngineState& s, uint32_t fileAddress, std::string_view bytes) {
  const uint64_t at = RamAddress(s, fileAddress);
  if (at + bytes.size() > s.ram.size()) Fault(s.transfer, kErrorBeyondRam);
  WriteRam(s, static_cast<uint32_t>(at), bytes);
}

std::string BytesOf(std::string_view digits) {
  std::string bytes;
  for (size_t i = 0; i + 1 < digits.size(); i += 2)
    bytes += static_cast<char>(DigitValue(digits[i]) * 16 + DigitValue(digits[i + 1]));
  return bytes;
}

// One Tektronix hex line after its "/"; true when it ends the data.
bool TektronixLine(EngineState& s, std::string_view line) {
  Transfer& t = s.transfer;
  if (line.size() < 8 || !AllDigits(line)) return Fault(t, kErrorBadRecord), false;
  const uint32_t address = *ParseHex(line.substr(0, 4));
  const uint32_t length = *ParseHex(line.substr(4, 2));
  if (*ParseHex(line.substr(6, 2)) != NibbleSum(line.substr(0, 6)))
    return Fault(t, kErrorBadSumcheck), false;
  if (length == 0) return true;
  if (line.size() != 10 + 2 * length) return Fault(t, kErrorBadRecord), false;
  const std::string_view data = line.substr(8, 2 * length);
  if (*ParseHex(line.substr(8 + 2 * length, 2)) != NibbleSum(data))
    return Fault(t, kErrorBadSumcheck), false;
  Place(s, address, BytesOf(data));
  return false;
}

// One Tektronix extended line after its "%"; true when it ends the data.
bool TekExtendedLine(EngineState& s, std::string_view line) {
  Transfer& t = s.transfer;
  if (line.size() < 6 || !AllDigits(line)) return Fault(t, kErrorBadRecord), false;
  const uint32_t length = *ParseHex(line.substr(0, 2));
  const char type = line[2];
  const auto addressDigits = static_cast<size_t>(DigitValue(line[5]));
  if (line.size() != length || addressDigits == 0 || addressDigits > 8 ||
      line.size() < 6 + addressDigits || (line.size() - 6 - addressDigits) % 2 != 0)
    return Fault(t, kErrorBadRecord), false;
  const uint32_t sum = (NibbleSum(line.substr(0, 3)) + NibbleSum(line.substr(5))) & 0xFF;
  if (*ParseHex(line.substr(3, 2)) != sum) return Fault(t, kErrorBadSumcheck), false;
  if (type == '8') return true;
  if (type != '6') return false;  // symbol records carry no data
  const uint32_t address = *ParseHex(line.substr(6, addressDigits));
  Place(s, address, BytesOf(line.substr(6 + addressDigits)));
  return false;
}

bool LineFormatByte(EngineState& s, char c, char lead) {
  Transfer& t = s.transfer;
  if (c == lead) {
    t.record.assign(1, c);
    return false;
  }
  if (c == '\r' || c == '\n') {
    std::string line;
    line.swap(t.record);
    if (line.empty()) return false;
    const std::string_view body = std::string_view(line).substr(1);
    return lead == '/' ? TektronixLine(s, body) : TekExtendedLine(s, body);
  }
  if (!t.record.empty() && c != '\0' && t.record.size() < kMaxLine * 2) t.record += c;
  return false;
}

char Separator(int format) {
  switch (format) {
    case 51:
    case 56:
      return '%';
    case 52:
      return '\'';
    case 53:
    case 58:
      return ',';
    default:
      return ' ';
  }
}

// ASCII hex: step 0 before the start character, 1 in the data, 2 inside a "$" command.
bool AsciiHexByte(EngineState& s, char c) {
  Transfer& t = s.transfer;
  const char commandEnd = Separator(s.ioFormat) == ',' ? '.' : ',';
  if (t.step == 0) {
    if (c == kStx || c == kSoh) t.step = 1;
    return false;
  }
  if (c == kEtx) {
    if (!t.record.empty()) Fault(t, kErrorBadRecord);
    return true;
  }
  if (t.step == 2) {
    if (c != commandEnd) {
      t.chunk += c;
      return false;
    }
    t.step = 1;
    if (!t.chunk.empty() && t.chunk[0] == 'A') {
      const auto address = ParseHex(std::string_view(t.chunk).substr(1));
      if (address)
        t.address = *address;
      else
        Fault(t, kErrorBadRecord);
    }
    t.chunk.clear();
    return false;
  }
  if (c == '$') {
    t.step = 2;
    return false;
  }
  if (DigitValue(c) >= 0) {
    t.record += c;
    if (t.record.size() == 2) {
      Place(s, t.address++, BytesOf(t.record));
      t.record.clear();
    }
    return false;
  }
  if (!t.record.empty()) Fault(t, kErrorBadRecord);  // a byte of one digit
  return false;
}

std::string TektronixImage(std::string_view block, uint32_t origin) {
  std::string out;
  for (size_t at = 0; at < block.size(); at += 16) {
    const std::string_view data = block.substr(at, 16);
    const std::string head =
        Hex(origin + static_cast<uint32_t>(at), 4) + Hex(static_cast<uint32_t>(data.size()), 2);
    std::string digits;
    for (char b : data) digits += Hex(Byte(b), 2);
    out += "/" + head + Hex(NibbleSum(head), 2) + digits + Hex(NibbleSum(digits), 2) + "\r\n";
  }
  return out + "/00000000\r\n";
}

std::string TekExtendedLineText(char type, uint32_t address, std::string_view data) {
  std::string rest = "8" + Hex(address, 8);
  for (char b : data) rest += Hex(Byte(b), 2);
  const std::string head = Hex(static_cast<uint32_t>(5 + rest.size()), 2) + type;
  return "%" + head + Hex((NibbleSum(head) + NibbleSum(rest)) & 0xFF, 2) + rest + "\r\n";
}

std::string AsciiHexImage(int format, std::string_view block, uint32_t origin) {
  const char separator = Separator(format);
  const char commandEnd = separator == ',' ? '.' : ',';
  std::string out(1, format >= 55 ? kSoh : kStx);
  out += "$A" + Hex(origin, 4) + commandEnd + "\r\n";
  for (size_t at = 0; at < block.size(); ++at) {
    out += Hex(Byte(block[at]), 2) + separator;
    if (at % 16 == 15) out += "\r\n";
  }
  return out + kEtx;
}

}  // namespace

bool IsTextFormat(int format) {
  switch (format) {
    case 50:
    case 51:
    case 52:
    case 53:
    case 55:
    case 56:
    case 58:
    case 86:
    case 94:
      return true;
    default:
      return false;
  }
}

bool TextFormatByte(EngineState& s, char c) {
  c = static_cast<char>(c & 0x7F);
  if (s.ioFormat == 86) return LineFormatByte(s, c, '/');
  if (s.ioFormat == 94) return LineFormatByte(s, c, '%');
  return AsciiHexByte(s, c);
}

bool WriteTextFormat(int format, std::string_view block, uint32_t origin, std::string& out) {
  if (format == 86) {
    if (static_cast<uint64_t>(origin) + block.size() > 0x10000) return false;
    out = TektronixImage(block, origin);
    return true;
  }
  if (format == 94) {
    out.clear();
    for (size_t at = 0; at < block.size(); at += 16)
      out += TekExtendedLineText('6', origin + static_cast<uint32_t>(at), block.substr(at, 16));
    out += TekExtendedLineText('8', 0, {});
    return true;
  }
  if (static_cast<uint64_t>(origin) + block.size() > 0x10000) return false;
  out = AsciiHexImage(format, block, origin);
  return true;
}

}  // namespace emu
