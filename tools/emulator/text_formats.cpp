// Tektronix hex: "/" address(4) length(2) checksum(2: the nibble sum of address and length)
// data checksum(2: the nibble sum of the data); a length of 0 ends the data.
// Tektronix extended: "%" length(2: characters after "%") type(1: 6 data, 8 end)
// checksum(2: the nibble sum of every other character) address size(1) address data.
// ASCII hex (and octal, 30-36: three octal digits a byte, octal addresses): everything before
// STX (or SOH) is ignored; "$Ahhhh," sets the address ("." for ","
// where the separator is a comma), "$Shhhh," is a sum that is not checked; each byte is two
// digits followed by the separator; ETX ends the data.
// MOS Technology: ";" count(2) address(4) data checksum(4: the 16-bit sum of the count,
// address and data bytes); a count of 0 ends the data.
// Signetics: ":" address(4) count(2) check(2) data check(2), each check a byte that every
// byte covered is XORed into before it is rotated left one bit; a count of 0 ends the data.
// Spectrum: after STX (format 12; 13 has none) one line per byte, a decimal address, a blank
// and eight binary digits; ETX ends the data.
// RCA COSMAC: "!M" address data pairs (blanks between them ignored); "," goes on with the next
// address on the next line, ";" takes a new address; there is no end record, the quiet line
// ends the load.
// Fairchild Fairbug: "S" address(4), then "X" eight data bytes and one digit, the nibble sum of
// the sixteen data digits; "*" ends the data.
// TI tagged (90, byte addresses; 4, word addresses): tagged fields, "K" length(4) and a program
// name, "9" address(4), "B" a data word(4), "*" a data byte(2), "7" checksum(4: 0 minus the
// sum of the characters of the record up to and with the "7"), "8" an unchecked sum(4), "F"
// the end of the record; a line starting with ":" ends the data.
// DEC binary (11), the one binary format here: records of 01 00, length(2: data + 6), address(2),
// all little-endian, the data and a checksum (0 minus the sum of every other byte of the
// record); a record without data ends the load, and nulls between records are padding.
// BNPF (1 after STX, 5 without), BHLF (2, 6), B10F (3, 7): each byte "B", eight bits from the
// highest, as P/N, H/L or 1/0, then "F"; bytes from address 0 on, anything between them
// skipped; ETX ends the data (without STX the quiet line too).
#include "text_formats.h"

#include <optional>
#include <utility>

#include "answers.h"
#include "jedec.h"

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

bool MosTechnologyLine(EngineState& s, std::string_view line);
bool SigneticsLine(EngineState& s, std::string_view line);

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
    switch (lead) {
      case '/':
        return TektronixLine(s, body);
      case '%':
        return TekExtendedLine(s, body);
      case ';':
        return MosTechnologyLine(s, body);
      default:
        return SigneticsLine(s, body);
    }
  }
  if (!t.record.empty() && c != '\0' && t.record.size() < kMaxLine * 2) t.record += c;
  return false;
}

char Separator(int format) {
  switch (format) {
    case 31:
    case 36:
    case 51:
    case 56:
      return '%';
    case 32:
    case 52:
      return '\'';
    case 53:
    case 58:
      return ',';
    default:
      return ' ';
  }
}

// The octal members of the family write each byte as three octal digits, addresses in octal.
bool IsOctal(int format) {
  return format >= 30 && format <= 36;
}

bool StartsWithSoh(int format) {
  return IsOctal(format) ? format >= 35 : format >= 55;
}

// ASCII hex and octal: step 0 before the start character, 1 in the data, 2 in a "$" command.
bool AsciiHexByte(EngineState& s, char c) {
  Transfer& t = s.transfer;
  const bool octal = IsOctal(s.ioFormat);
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
      const std::string digits = t.chunk.substr(1);
      const bool good = !digits.empty() && digits.size() <= (octal ? 11u : 8u) &&
                        digits.find_first_not_of(octal ? "01234567" : "0123456789ABCDEFabcdef") ==
                            std::string::npos;
      if (good)
        t.address = static_cast<uint32_t>(std::stoul(digits, nullptr, octal ? 8 : 16));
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
  if (octal ? (c >= '0' && c <= '7') : DigitValue(c) >= 0) {
    t.record += c;
    if (t.record.size() == (octal ? 3u : 2u)) {
      const unsigned long value = std::stoul(t.record, nullptr, octal ? 8 : 16);
      if (value > 0xFF) Fault(t, kErrorBadRecord);
      Place(s, t.address++, std::string(1, static_cast<char>(value & 0xFF)));
      t.record.clear();
    }
    return false;
  }
  if (!t.record.empty()) Fault(t, kErrorBadRecord);  // a byte of too few digits
  return false;
}

uint8_t SigneticsCheck(std::string_view bytes) {
  uint8_t check = 0;
  for (char b : bytes) {
    check = static_cast<uint8_t>(check ^ Byte(b));
    check = static_cast<uint8_t>(check << 1 | check >> 7);
  }
  return check;
}

// One MOS Technology line after its ";"; true when it ends the data.
bool MosTechnologyLine(EngineState& s, std::string_view line) {
  Transfer& t = s.transfer;
  if (line.size() < 10 || line.size() % 2 != 0 || !AllDigits(line))
    return Fault(t, kErrorBadRecord), false;
  const std::string bytes = BytesOf(line.substr(0, line.size() - 4));
  const uint32_t count = Byte(bytes[0]);
  if (count == 0) return true;
  if (bytes.size() != 3 + count) return Fault(t, kErrorBadRecord), false;
  uint32_t sum = 0;
  for (char b : bytes) sum += Byte(b);
  if (*ParseHex(line.substr(line.size() - 4)) != (sum & 0xFFFF))
    return Fault(t, kErrorBadSumcheck), false;
  Place(s, Word(bytes[1], bytes[2]), std::string_view(bytes).substr(3));
  return false;
}

// One Signetics line after its ":"; true when it ends the data.
bool SigneticsLine(EngineState& s, std::string_view line) {
  Transfer& t = s.transfer;
  if (line.size() < 6 || line.size() % 2 != 0 || !AllDigits(line))
    return Fault(t, kErrorBadRecord), false;
  const std::string bytes = BytesOf(line);
  const uint32_t count = Byte(bytes[2]);
  if (count == 0) return true;
  if (bytes.size() != 5 + count) return Fault(t, kErrorBadRecord), false;
  const std::string_view all(bytes);
  if (SigneticsCheck(all.substr(0, 3)) != Byte(bytes[3]) ||
      SigneticsCheck(all.substr(4, count)) != Byte(bytes[4 + count]))
    return Fault(t, kErrorBadSumcheck), false;
  Place(s, Word(bytes[0], bytes[1]), all.substr(4, count));
  return false;
}

// Spectrum: step 0 before STX, 1 in the lines.
bool SpectrumByte(EngineState& s, char c) {
  Transfer& t = s.transfer;
  if (t.step == 0) {
    if (c == kStx || s.ioFormat == 13) t.step = 1;
    if (c == kStx) return false;
  }
  if (c == kEtx || c == '\r' || c == '\n') {
    std::string line;
    line.swap(t.record);
    const size_t blank = line.find(' ');
    if (!line.empty()) {
      const std::string number = line.substr(0, blank);
      const std::string bits = blank == std::string::npos ? "" : line.substr(blank + 1);
      const auto address = ParseDecimal(number);
      if (!address || bits.size() != 8 || bits.find_first_not_of("01") != std::string::npos) {
        Fault(t, kErrorBadRecord);
      } else {
        Place(s, static_cast<uint32_t>(*address),
              std::string(1, static_cast<char>(std::stoi(bits, nullptr, 2))));
      }
    }
    return c == kEtx;
  }
  if (c != '\0' && t.record.size() < kMaxLine) t.record += c;
  return false;
}

// COSMAC: step 0 looking for "!M", 1 after "!", 2 in an address, 3 in data, 4 after ",".
bool CosmacByte(EngineState& s, char c) {
  Transfer& t = s.transfer;
  const bool digit = DigitValue(c) >= 0;
  switch (t.step) {
    case 0:
      if (c == '!') t.step = 1;
      return false;
    case 1:
      t.step = c == 'M' ? 2 : 0;
      t.chunk.clear();
      return false;
    case 2:
      if (digit) {
        t.chunk += c;
      } else if (!t.chunk.empty() && (c == ' ' || c == '\r' || c == '\n' || c == ';')) {
        t.address = ParseHex(t.chunk.substr(0, 8)).value_or(0);
        t.chunk.clear();
        t.record.clear();
        t.step = c == ';' ? 2 : 3;
      }
      return false;
    default:
      if (digit) {
        t.record += c;
        if (t.record.size() == 2) {
          Place(s, t.address++, BytesOf(t.record));
          t.record.clear();
        }
        t.step = 3;
        return false;
      }
      if (!t.record.empty() && c != ' ') Fault(t, kErrorBadRecord);
      if (c == ',') t.step = 4;
      if (c == ';') t.step = 2;
      if ((c == '\r' || c == '\n') && t.step == 3) t.step = 0;
      if (c == '!') t.step = 1;
      return false;
  }
}

// Fairbug: step 0 between records, 1 in an address, 2 in a data record.
bool FairbugByte(EngineState& s, char c) {
  Transfer& t = s.transfer;
  if (t.step == 0) {
    if (c == '*') return true;
    if (c == 'S' || c == 'X') {
      t.step = c == 'S' ? 1 : 2;
      t.record.clear();
    }
    return false;
  }
  if (DigitValue(c) < 0) {
    Fault(t, kErrorBadRecord);
    t.step = 0;
    return c == '*';
  }
  t.record += c;
  if (t.step == 1 && t.record.size() == 4) {
    t.address = *ParseHex(t.record);
    t.step = 0;
  } else if (t.step == 2 && t.record.size() == 17) {
    const std::string_view digits = std::string_view(t.record).substr(0, 16);
    if ((NibbleSum(digits) & 0x0F) != static_cast<uint32_t>(DigitValue(t.record[16])))
      Fault(t, kErrorBadSumcheck);
    Place(s, t.address, BytesOf(digits));
    t.address += 8;
    t.step = 0;
  }
  return false;
}

std::string CosmacImage(std::string_view block, uint32_t origin) {
  std::string out = "!M" + Hex(origin, 4) + " ";
  for (size_t at = 0; at < block.size(); ++at) {
    out += Hex(Byte(block[at]), 2);
    if (at % 32 == 31 && at + 1 < block.size()) out += ",\r\n";
  }
  return out + "\r\n";
}

// Whole records of eight bytes: the last one is filled up with FF.
std::string FairbugImage(std::string_view block, uint32_t origin) {
  std::string out = "S" + Hex(origin, 4) + "\r\n";
  for (size_t at = 0; at < block.size(); at += 8) {
    std::string data(block.substr(at, 8));
    data.resize(8, '\xFF');
    std::string digits;
    for (char b : data) digits += Hex(Byte(b), 2);
    out += "X" + digits + Hex(NibbleSum(digits) & 0x0F, 1) + "\r\n";
  }
  return out + "*";
}

// One TI tagged line; true when it ends the data.
bool TiTaggedLine(EngineState& s, std::string_view line) {
  Transfer& t = s.transfer;
  if (!line.empty() && line[0] == ':') return true;
  const uint32_t scale = s.ioFormat == 4 ? 2 : 1;
  uint32_t sum = 0;
  size_t at = 0;
  auto field = [&](size_t digits) -> std::optional<uint32_t> {
    if (at + digits > line.size() || !AllDigits(line.substr(at, digits))) return std::nullopt;
    const uint32_t v = *ParseHex(line.substr(at, digits));
    for (size_t i = 0; i < digits; ++i) sum += Byte(line[at + i]);
    at += digits;
    return v;
  };
  while (at < line.size()) {
    const char tag = line[at++];
    sum += Byte(tag);
    std::optional<uint32_t> v;
    switch (tag) {
      case 'K':
        v = field(4);
        if (!v || *v < 5 || at + (*v - 5) > line.size()) return Fault(t, kErrorBadRecord), false;
        for (size_t i = 0; i < *v - 5; ++i) sum += Byte(line[at + i]);
        at += *v - 5;
        continue;
      case '0':
        if (!field(4) || at + 8 > line.size()) return Fault(t, kErrorBadRecord), false;
        for (size_t i = 0; i < 8; ++i) sum += Byte(line[at + i]);
        at += 8;
        continue;
      case '9':
        v = field(4);
        if (v) t.address = *v * scale;
        break;
      case 'B':
        v = field(4);
        if (v) Place(s, t.address, std::string{static_cast<char>(*v >> 8), static_cast<char>(*v)});
        t.address += 2;
        break;
      case '*':
        v = field(2);
        if (v) Place(s, t.address++, std::string(1, static_cast<char>(*v)));
        break;
      case '7': {
        const uint32_t before = sum;
        v = field(4);
        if (v && ((before + *v) & 0xFFFF) != 0) Fault(t, kErrorBadSumcheck);
        break;
      }
      case '8':
        v = field(4);
        break;
      case 'F':
        sum = 0;
        continue;
      default:
        return Fault(t, kErrorBadRecord), false;
    }
    if (!v) return Fault(t, kErrorBadRecord), false;
  }
  return false;
}

bool TiTaggedByte(EngineState& s, char c) {
  Transfer& t = s.transfer;
  if (c == '\r' || c == '\n') {
    std::string line;
    line.swap(t.record);
    return !line.empty() && TiTaggedLine(s, line);
  }
  if (c != '\0' && t.record.size() < kMaxLine * 2) t.record += c;
  return false;
}

std::string TiTaggedImage(int format, std::string_view block, uint32_t origin) {
  const uint32_t scale = format == 4 ? 2 : 1;
  std::string out;
  for (size_t at = 0; at < block.size(); at += 16) {
    const std::string_view data = block.substr(at, 16);
    std::string record = "9" + Hex((origin + static_cast<uint32_t>(at)) / scale, 4);
    size_t i = 0;
    for (; i + 1 < data.size(); i += 2) record += "B" + Hex(Word(data[i], data[i + 1]), 4);
    if (i < data.size()) record += "*" + Hex(Byte(data[i]), 2);
    record += "7";
    uint32_t sum = 0;
    for (char c : record) sum += Byte(c);
    out += record + Hex((0x10000 - (sum & 0xFFFF)) & 0xFFFF, 4) + "F\r\n";
  }
  return out + ":\r\n";
}

// DEC binary: step 0 between records, 1 in the header (chunk), 2 in the data, 3 the checksum.
bool DecBinaryByte(EngineState& s, char c) {
  Transfer& t = s.transfer;
  const uint8_t b = Byte(c);
  switch (t.step) {
    case 0:
      if (b == 0) return false;  // padding
      if (b != 1) Fault(t, kErrorBadRecord);
      t.chunk.assign(1, c);
      t.sum = b;
      t.step = 1;
      return false;
    case 1: {
      t.chunk += c;
      t.sum += b;
      if (t.chunk.size() < 6) return false;
      const uint32_t length = Word(t.chunk[3], t.chunk[2]);
      if (t.chunk[1] != 0 || length < 6) Fault(t, kErrorBadRecord);
      t.address = Word(t.chunk[5], t.chunk[4]);
      t.count = length > 6 ? length - 6 : 0;
      t.need = length == 6 ? 1 : 0;  // a record without data ends the load
      t.step = t.count != 0 ? 2 : 3;
      return false;
    }
    case 2:
      Place(s, t.address++, std::string_view(&c, 1));
      t.sum += b;
      if (--t.count == 0) t.step = 3;
      return false;
    default:
      if (((t.sum + b) & 0xFF) != 0) Fault(t, kErrorBadSumcheck);
      t.step = 0;
      return t.need == 1;
  }
}

std::string DecBinaryRecord(uint32_t address, std::string_view data) {
  const auto length = static_cast<uint32_t>(data.size() + 6);
  std::string record{1,
                     0,
                     static_cast<char>(length & 0xFF),
                     static_cast<char>(length >> 8),
                     static_cast<char>(address & 0xFF),
                     static_cast<char>(address >> 8)};
  record += data;
  record += static_cast<char>(-SumOf(record) & 0xFF);
  return record;
}

// The letters for a one bit and a zero bit in the B...F formats.
std::pair<char, char> BitLetters(int format) {
  switch (format) {
    case 1:
    case 5:
      return {'P', 'N'};
    case 2:
    case 6:
      return {'H', 'L'};
    default:
      return {'1', '0'};
  }
}

// B...F: step 0 before STX, 1 between bytes, 2 inside a byte (its bits in record).
bool BitFrameByte(EngineState& s, char c) {
  Transfer& t = s.transfer;
  const auto [one, zero] = BitLetters(s.ioFormat);
  const bool withStx = s.ioFormat <= 3;
  if (c == kEtx && t.step != 0) return true;
  switch (t.step) {
    case 0:
      if (c == kStx || !withStx) t.step = 1;
      if (c != 'B' || withStx) return false;
      [[fallthrough]];
    case 1:
      if (c == 'B') {
        t.record.clear();
        t.step = 2;
      }
      return false;
    default:
      if (c == one || c == zero) {
        t.record += c == one ? '1' : '0';
        if (t.record.size() > 8) Fault(t, kErrorBadRecord);
        return false;
      }
      if (c != 'F' || t.record.size() != 8) Fault(t, kErrorBadRecord);
      if (c == 'F' && t.record.size() == 8)
        Place(s, t.address, std::string(1, static_cast<char>(std::stoi(t.record, nullptr, 2))));
      ++t.address;
      t.step = 1;
      return false;
  }
}

std::string BitFrameImage(int format, std::string_view block) {
  const auto [one, zero] = BitLetters(format);
  std::string out = format <= 3 ? std::string(1, kStx) : std::string();
  for (size_t at = 0; at < block.size(); ++at) {
    out += 'B';
    for (int bit = 7; bit >= 0; --bit) out += (Byte(block[at]) >> bit & 1) ? one : zero;
    out += 'F';
    out += at % 8 == 7 ? "\r\n" : " ";
  }
  return out + kEtx;
}

std::string MosTechnologyImage(std::string_view block, uint32_t origin) {
  std::string out;
  uint32_t lines = 0;
  for (size_t at = 0; at < block.size(); at += 16, ++lines) {
    const std::string_view data = block.substr(at, 16);
    const uint32_t address = origin + static_cast<uint32_t>(at);
    uint32_t sum = static_cast<uint32_t>(data.size()) + (address >> 8) + (address & 0xFF);
    std::string line = ";" + Hex(static_cast<uint32_t>(data.size()), 2) + Hex(address, 4);
    for (char b : data) {
      sum += Byte(b);
      line += Hex(Byte(b), 2);
    }
    out += line + Hex(sum & 0xFFFF, 4) + "\r\n";
  }
  return out + ";00" + Hex(lines, 4) + Hex(lines, 4) + "\r\n";
}

std::string SigneticsImage(std::string_view block, uint32_t origin) {
  std::string out;
  for (size_t at = 0; at < block.size(); at += 16) {
    const std::string_view data = block.substr(at, 16);
    const uint32_t address = origin + static_cast<uint32_t>(at);
    const std::string head{static_cast<char>(address >> 8), static_cast<char>(address & 0xFF),
                           static_cast<char>(data.size())};
    std::string line = ":" + Hex(address, 4) + Hex(static_cast<uint32_t>(data.size()), 2) +
                       Hex(SigneticsCheck(head), 2);
    for (char b : data) line += Hex(Byte(b), 2);
    out += line + Hex(SigneticsCheck(data), 2) + "\r\n";
  }
  return out + ":" + Hex(origin + static_cast<uint32_t>(block.size()), 4) + "00\r\n";
}

std::string SpectrumImage(int format, std::string_view block, uint32_t origin) {
  std::string out = format == 12 ? std::string(1, kStx) + "\r\n" : std::string();
  for (size_t at = 0; at < block.size(); ++at) {
    std::string bits;
    for (int bit = 7; bit >= 0; --bit) bits += (Byte(block[at]) >> bit & 1) ? '1' : '0';
    std::string number = std::to_string(origin + at);
    if (number.size() < 4) number.insert(0, 4 - number.size(), '0');
    out += number + " " + bits + "\r\n";
  }
  return out + kEtx;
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

std::string OctalText(uint32_t value, int digits) {
  std::string text;
  for (int i = digits - 1; i >= 0; --i) text += static_cast<char>('0' + ((value >> (3 * i)) & 7));
  return text;
}

std::string AsciiHexImage(int format, std::string_view block, uint32_t origin) {
  const bool octal = IsOctal(format);
  const char separator = Separator(format);
  const char commandEnd = separator == ',' ? '.' : ',';
  std::string out(1, StartsWithSoh(format) ? kSoh : kStx);
  out += "$A" + (octal ? OctalText(origin, 6) : Hex(origin, 4)) + commandEnd + "\r\n";
  for (size_t at = 0; at < block.size(); ++at) {
    out += (octal ? OctalText(Byte(block[at]), 3) : Hex(Byte(block[at]), 2)) + separator;
    if (at % 16 == 15) out += "\r\n";
  }
  return out + kEtx;
}

}  // namespace

bool TextFormatEndsWhenQuiet(const EngineState& state) {
  if (IsJedecFormat(state.ioFormat)) return JedecEndsWhenQuiet(state);
  const int format = state.ioFormat;
  return format == 70 || format == 11 || format == 5 || format == 6 || format == 7;
}

bool IsTextFormat(int format) {
  switch (format) {
    case 30:
    case 31:
    case 32:
    case 35:
    case 36:
    case 1:
    case 2:
    case 3:
    case 5:
    case 6:
    case 7:
    case 4:
    case 11:
    case 90:
    case 50:
    case 51:
    case 52:
    case 53:
    case 55:
    case 56:
    case 58:
    case 12:
    case 13:
    case 70:
    case 80:
    case 81:
    case 85:
    case 86:
    case 94:
    case 91:
    case 92:
      return true;
    default:
      return false;
  }
}

bool TextFormatByte(EngineState& s, char c) {
  if (s.ioFormat == 11) return DecBinaryByte(s, c);
  c = static_cast<char>(c & 0x7F);
  if (s.ioFormat == 86) return LineFormatByte(s, c, '/');
  if (s.ioFormat == 94) return LineFormatByte(s, c, '%');
  if (s.ioFormat == 81) return LineFormatByte(s, c, ';');
  if (s.ioFormat == 85) return LineFormatByte(s, c, ':');
  if (s.ioFormat == 12 || s.ioFormat == 13) return SpectrumByte(s, c);
  if (s.ioFormat == 70) return CosmacByte(s, c);
  if (s.ioFormat == 80) return FairbugByte(s, c);
  if (s.ioFormat == 4 || s.ioFormat == 90) return TiTaggedByte(s, c);
  if (IsJedecFormat(s.ioFormat)) return JedecByte(s, c);
  if (s.ioFormat <= 7) return BitFrameByte(s, c);
  return AsciiHexByte(s, c);
}

bool WriteTextFormat(int format, std::string_view block, uint32_t origin, std::string& out) {
  if (IsJedecFormat(format)) {
    out = JedecImage(format, block, origin);
    return true;
  }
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
  if (format == 12 || format == 13) {
    out = SpectrumImage(format, block, origin);
    return true;
  }
  if (format <= 7 && format != 4) {
    if (origin != 0) return false;  // the bytes carry no address: they start at 0
    out = BitFrameImage(format, block);
    return true;
  }
  if (format == 11) {
    if (static_cast<uint64_t>(origin) + block.size() > 0x10000) return false;
    out.clear();
    for (size_t at = 0; at < block.size(); at += 256)
      out += DecBinaryRecord(origin + static_cast<uint32_t>(at), block.substr(at, 256));
    out += DecBinaryRecord(0, {});
    return true;
  }
  if (format == 4 || format == 90) {
    if (static_cast<uint64_t>(origin) + block.size() > 0x10000u * (format == 4 ? 2 : 1) ||
        (format == 4 && origin % 2 != 0))
      return false;
    out = TiTaggedImage(format, block, origin);
    return true;
  }
  if (static_cast<uint64_t>(origin) + block.size() > 0x10000) return false;
  if (format == 70)
    out = CosmacImage(block, origin);
  else if (format == 80)
    out = FairbugImage(block, origin);
  else if (format == 81)
    out = MosTechnologyImage(block, origin);
  else if (format == 85)
    out = SigneticsImage(block, origin);
  else
    out = AsciiHexImage(format, block, origin);
  return true;
}

}  // namespace emu
