// Data loads into RAM: Intel hex and S-records, the binary frame of formats 10 and 16, and the
// high-speed record stream. A fault is remembered and the data read on to its
// end, so no data byte is ever taken for a command; the end then answers "F" or ">".
#include <cstdio>

#include "answers.h"
#include "text_formats.h"

namespace emu {

namespace {

// A load kept byte for byte is at most a large device's image in a verbose format.
constexpr size_t kKeptLoadLimit = 64u << 20;

void Fault(Transfer& t, int code) {
  if (t.error == 0) t.error = code;
}

// Data bytes at a file address; bytes that fall outside RAM are a fault of the load.
void Load(EngineState& s, uint32_t fileAddress, std::string_view bytes) {
  uint64_t at = RamAddress(s, fileAddress);
  if (at + bytes.size() > s.ram.size()) Fault(s.transfer, kErrorBeyondRam);
  WriteRam(s, static_cast<uint32_t>(at), bytes);
}

std::string Finish(EngineState& s) {
  int code = s.transfer.error;
  s.mode = InputMode::kCommand;
  s.transfer = Transfer{};
  s.transferError = code != 0;
  return code != 0 ? Fail(s, code) : Ok(s);
}

std::string HexBytes(std::string_view text, bool* ok) {
  std::string bytes;
  *ok = text.size() % 2 == 0;
  for (size_t i = 0; *ok && i < text.size(); i += 2) {
    std::optional<uint32_t> v = ParseHex(text.substr(i, 2));
    if (v)
      bytes += static_cast<char>(*v);
    else
      *ok = false;
  }
  return bytes;
}

// One Intel hex record (after its ":"); true when it ends the data.
bool IntelRecord(EngineState& s, std::string_view digits) {
  Transfer& t = s.transfer;
  bool ok = false;
  std::string b = HexBytes(digits, &ok);
  if (!ok || b.size() < 5 || b.size() != Byte(b[0]) + 5u) return Fault(t, kErrorBadRecord), false;
  uint32_t offset = Word(b[1], b[2]);
  uint8_t type = Byte(b[3]);
  if (type == 1) return true;
  if (SumOf(b) != 0) return Fault(t, kErrorBadSumcheck), false;
  std::string_view data = std::string_view(b).substr(4, Byte(b[0]));
  if (type == 0) {
    for (size_t i = 0; i < data.size(); ++i) {
      uint32_t at = t.segment + t.linear + offset + static_cast<uint32_t>(i);
      Load(s, at, data.substr(i, 1));
    }
  } else if ((type == 2 || type == 4) && data.size() == 2) {
    uint32_t v = Word(data[0], data[1]);
    if (type == 2)
      t.segment = v * 16;
    else
      t.linear = v << 16;
  }
  return false;
}

// One S-record (after its "S"); true when it ends the data.
bool MotorolaRecord(EngineState& s, std::string_view text) {
  Transfer& t = s.transfer;
  char kind = text.empty() ? '?' : text[0];
  if (kind >= '7' && kind <= '9') return true;
  bool ok = false;
  std::string b = HexBytes(text.substr(text.empty() ? 0 : 1), &ok);
  if (!ok || b.empty() || b.size() != Byte(b[0]) + 1u) return Fault(t, kErrorBadRecord), false;
  if (SumOf(b) != 0xFF) return Fault(t, kErrorBadSumcheck), false;
  size_t addressBytes = kind == '1' ? 2 : kind == '2' ? 3 : kind == '3' ? 4 : 0;
  if (addressBytes == 0 || b.size() < addressBytes + 2) return false;
  uint32_t address = 0;
  for (size_t i = 0; i < addressBytes; ++i) address = (address << 8) | Byte(b[1 + i]);
  size_t count = b.size() - addressBytes - 2;
  Load(s, address, std::string_view(b).substr(1 + addressBytes, count));
  return false;
}

std::string TextByte(EngineState& s, char c) {
  Transfer& t = s.transfer;
  c = static_cast<char>(c & 0x7F);
  if (c == '\x1b') return Finish(s);
  if (c == ':' || c == 'S') {
    t.record.assign(1, c);
  } else if (c == '\r' || c == '\n') {
    std::string record;
    record.swap(t.record);
    bool end = false;
    if (!record.empty() && record[0] == ':')
      end = IntelRecord(s, std::string_view(record).substr(1));
    if (!record.empty() && record[0] == 'S')
      end = MotorolaRecord(s, std::string_view(record).substr(1));
    if (end) return Finish(s);
  } else if (!t.record.empty() && c != '\0' && c != ' ') {
    if (t.record.size() < kMaxLine * 2) t.record += c;
  }
  return {};
}

// Formats 10 and 16: 08 1C, 2A 49 08 (four count digits) or 3E 6B 08 (eight), 00, the count
// one digit per byte, FF, the data, 00 00, the 16-bit data sum high byte first. Bytes before
// the 08 are skipped; an FF there instead makes the rest raw data from file address 0, ended
// by the quiet line.
std::string FrameByte(EngineState& s, char c) {
  Transfer& t = s.transfer;
  uint8_t b = Byte(c);
  auto expect = [&](uint8_t want, int next) {
    if (b != want) Fault(t, kErrorBadRecord);
    t.step = next;
  };
  switch (t.step) {
    case 0:
      if (b == 0x08) t.step = 1;
      if (b == 0x00) {  // the RAM editor's frame: 00, four count digits, FF, ...
        t.atBegin = true;
        t.need = 4;
        t.step = 5;
      }
      if (b == 0xFF) t.raw = true, t.step = 12;  // raw binary from address 0: no end to find
      return {};
    case 1:
      expect(0x1C, 2);
      return {};
    case 2:
      t.need = b == 0x2A ? 4 : 8;
      t.chunk = b == 0x2A ? "\x49\x08" : "\x6B\x08";
      if (b != 0x2A && b != 0x3E) Fault(t, kErrorBadRecord);
      t.step = 3;
      return {};
    case 3:
      if (b != Byte(t.chunk[0])) Fault(t, kErrorBadRecord);
      t.chunk.erase(0, 1);
      if (t.chunk.empty()) t.step = 4;
      return {};
    case 4:
      expect(0x00, 5);
      return {};
    case 5:
      t.count = t.count * 16 + (b & 0x0F);
      if (--t.need == 0) t.step = 6;
      return {};
    case 6:
      expect(0xFF, t.count == 0 ? 8 : 7);
      return {};
    case 7:
      if (t.atBegin)
        WriteRam(s, s.beginRam + t.address++, std::string_view(&c, 1));
      else
        Load(s, t.address++, std::string_view(&c, 1));
      t.sum += b;
      if (--t.count == 0) t.step = 8;
      return {};
    case 8:
      expect(0x00, 9);
      return {};
    case 9:
      expect(0x00, 10);
      return {};
    case 10:
      t.chunk.assign(1, c);
      t.step = 11;
      return {};
    case 12:
      Load(s, t.address++, std::string_view(&c, 1));
      return {};
    default:
      if (Word(t.chunk[0], c) != (t.sum & 0xFFFF)) Fault(t, kErrorBadSumcheck);
      return Finish(s);
  }
}

// The high-speed stream: 81, records 82 + length(2) + address(4) + data + check(2), 8F at the
// end of good data, and the trailer 90 00 02 status 00 check(2).
std::string HighSpeedByte(EngineState& s, char c) {
  Transfer& t = s.transfer;
  uint8_t b = Byte(c);
  switch (t.step) {
    case 0:
      if (b != 0x81) Fault(t, kErrorBadRecord);
      t.step = 1;
      return {};
    case 1:
      if (b == 0x82)
        t.step = 2, t.need = 6, t.chunk.clear(), t.sum = 0x82;
      else if (b == 0x8F)
        t.sawEnd = true;
      else if (b == 0x90)
        t.step = 5, t.need = 6, t.chunk.clear();
      else
        Fault(t, kErrorBadRecord);
      return {};
    case 2:
      t.chunk += c;
      t.sum += b;
      if (--t.need > 0) return {};
      t.count = Word(t.chunk[0], t.chunk[1]);
      t.address = 0;
      for (int i = 2; i < 6; ++i)
        t.address = (t.address << 8) | Byte(t.chunk[static_cast<size_t>(i)]);
      if (t.count == 0 || t.count > 1024)
        Fault(t, kErrorBadRecord), t.step = 1;
      else
        t.step = 3;
      return {};
    case 3:
      Load(s, t.address++, std::string_view(&c, 1));
      t.sum += b;
      if (--t.count == 0) t.step = 4, t.need = 2, t.chunk.clear();
      return {};
    case 4:
      t.chunk += c;
      if (--t.need > 0) return {};
      if (((t.sum + Word(t.chunk[0], t.chunk[1])) & 0xFFFF) != 0) {
        Fault(t, kErrorBadSumcheck);
      }
      t.step = 1;
      return {};
    default: {
      t.chunk += c;
      if (--t.need > 0) return {};
      uint32_t status = Byte(t.chunk[2]);
      uint32_t check = Word(t.chunk[4], t.chunk[5]);
      uint32_t sum = 0x90 + Byte(t.chunk[0]) + Byte(t.chunk[1]) + status + Byte(t.chunk[3]);
      if (((sum + check) & 0xFFFF) != 0) Fault(t, kErrorBadSumcheck);
      if (status != 0 || !t.sawEnd) Fault(t, kErrorBadRecord);
      return Finish(s);
    }
  }
}

}  // namespace

std::string StartReceive(EngineState& s) {
  s.mode = InputMode::kReceive;
  s.transfer = Transfer{};
  s.transferError = false;
  auto& t = s.transfer;
  auto highSpeed = s.parameters.find("45");
  if (highSpeed != s.parameters.end() && highSpeed->second == "1") {
    t.kind = Transfer::Kind::kHighSpeed;
    t.xonOwed = s.config.lateFirstXon;
    return t.xonOwed ? "" : "\x11";  // the PC waits for XON before the first byte of the stream
  }
  switch (s.ioFormat) {
    case 82:
    case 83:
    case 87:
    case 88:
    case 95:
    case 99:
      t.kind = Transfer::Kind::kText;
      break;
    case 10:
      t.kind = Transfer::Kind::kFrame;
      break;
    case 16:  // told directly (the program says 10): the raw image, from address 0
      t.kind = Transfer::Kind::kFrame;
      t.raw = true;
      t.step = 12;
      break;
    default:
      t.kind = IsTextFormat(s.ioFormat) ? Transfer::Kind::kOtherText : Transfer::Kind::kUnread;
      break;
  }
  if (t.kind == Transfer::Kind::kUnread) {
    s.keptLoad.clear();
    s.keptFormat = s.ioFormat;
  }
  return {};
}

std::string LineQuiet(EngineState& s, double quietSeconds) {
  if (s.mode != InputMode::kReceive || s.transfer.silenced) return {};
  if (s.transfer.kind == Transfer::Kind::kUnread || s.transfer.raw ||
      (s.transfer.kind == Transfer::Kind::kOtherText && TextFormatEndsWhenQuiet(s)))
    return quietSeconds >= 2 ? Finish(s) : std::string();
  double limit = 10;
  auto timeout = s.parameters.find("=");
  if (timeout != s.parameters.end() && !timeout->second.empty()) {
    limit = ParseDecimal(timeout->second).value_or(10);
    if (timeout->second.size() == 1 && limit > 0) limit = 10;  // "1=": on, at its own length
  }
  if (limit <= 0 || quietSeconds < limit) return {};
  Fault(s.transfer, kErrorInputTimeout);
  return Finish(s);
}

namespace {
std::string TakeLoadByte(EngineState& s, char c);
}  // namespace

std::string ReceiveByte(EngineState& s, char c) {
  Transfer& t = s.transfer;
  int64_t before = t.taken++;
  if (s.config.silentAfterBytes >= 0 && before >= s.config.silentAfterBytes) {
    // A programmer that hangs in the load: it takes bytes and says nothing, ever.
    t.silenced = true;
    return {};
  }
  // A programmer that asks for a pause and never takes it back.
  std::string pause = before == s.config.xoffAfterBytes ? "\x13" : "";
  return pause + TakeLoadByte(s, c);
}

namespace {

std::string TakeLoadByte(EngineState& s, char c) {
  switch (s.transfer.kind) {
    case Transfer::Kind::kText:
      return TextByte(s, c);
    case Transfer::Kind::kFrame:
      return FrameByte(s, c);
    case Transfer::Kind::kHighSpeed:
      return HighSpeedByte(s, c);
    case Transfer::Kind::kOtherText:
      return TextFormatByte(s, c) ? Finish(s) : std::string();
    case Transfer::Kind::kUnread:
      break;
  }
  // A format the emulator does not read: the data is kept as it came until ESC ends the load.
  if (c == '\x1b') return Finish(s);
  if (s.keptLoad.size() < kKeptLoadLimit) s.keptLoad += c;
  return {};
}

}  // namespace

}  // namespace emu
