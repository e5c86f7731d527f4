// RAM sent out on the send command: Intel hex, S-records, the binary frame (format 10) or the
// raw image (16), the other formats of text_formats.h, then ">".
#include "answers.h"
#include "text_formats.h"

namespace emu {

namespace {

std::string IntelLine(uint8_t type, uint32_t offset, std::string_view data) {
  std::string b;
  b += static_cast<char>(data.size());
  b += static_cast<char>((offset >> 8) & 0xFF);
  b += static_cast<char>(offset & 0xFF);
  b += static_cast<char>(type);
  b += data;
  b += static_cast<char>(-SumOf(b) & 0xFF);
  std::string line = ":";
  for (char x : b) line += Hex(Byte(x), 2);
  return line + "\r\n";
}

std::string MotorolaLine(char kind, size_t addressBytes, uint32_t address, std::string_view data) {
  std::string b;
  b += static_cast<char>(data.size() + addressBytes + 1);
  for (size_t i = addressBytes; i-- > 0;) b += static_cast<char>((address >> (8 * i)) & 0xFF);
  b += data;
  b += static_cast<char>(~SumOf(b) & 0xFF);
  std::string line = std::string("S") + kind;
  for (char x : b) line += Hex(Byte(x), 2);
  return line + "\r\n";
}

}  // namespace

std::string SendRam(EngineState& s) {
  uint32_t length = s.blockSize != 0 ? s.blockSize : s.device.sizeBytes;
  if (static_cast<uint64_t>(s.beginRam) + length > s.ram.size()) {
    length = s.beginRam < s.ram.size() ? static_cast<uint32_t>(s.ram.size() - s.beginRam) : 0;
  }
  std::string_view block(reinterpret_cast<const char*>(s.ram.data()) + s.beginRam, length);
  uint32_t origin = FileOffset(s);
  std::string out;
  int f = s.ioFormat;
  if (f == 83 || f == 88 || f == 99) {
    uint32_t upper = 0;
    for (uint32_t at = 0; at < length; at += 16) {
      uint32_t address = origin + at;
      if ((address >> 16) != upper) {
        upper = address >> 16;
        std::string v{static_cast<char>(upper >> 8), static_cast<char>(upper & 0xFF)};
        out += IntelLine(4, 0, v);
      }
      out += IntelLine(0, address & 0xFFFF, block.substr(at, 16));
    }
    out += ":00000001FF\r\n";
  } else if (f == 82 || f == 87 || f == 95) {
    char kind = f == 82 ? '1' : f == 87 ? '2' : '3';
    size_t addressBytes = f == 82 ? 2 : f == 87 ? 3 : 4;
    for (uint32_t at = 0; at < length; at += 16) {
      out += MotorolaLine(kind, addressBytes, origin + at, block.substr(at, 16));
    }
    out += MotorolaLine(static_cast<char>('9' - (kind - '1')), addressBytes, 0, {});
  } else if (f == 10) {
    out = std::string("\x08\x1c\x3e\x6b\x08\x00", 6);
    for (int shift = 28; shift >= 0; shift -= 4) out += static_cast<char>((length >> shift) & 0x0F);
    out += '\xff';
    out += block;
    uint32_t sum = 0;
    for (char x : block) sum += Byte(x);
    if (s.config.wrongUploadSum) sum += 1;
    out += std::string("\0\0", 2);
    out += static_cast<char>((sum >> 8) & 0xFF);
    out += static_cast<char>(sum & 0xFF);
  } else if (f == 16) {
    out = block;  // the raw image, the prompt right after it
  } else if (IsTextFormat(f)) {
    if (!WriteTextFormat(f, block, origin, out)) return Fail(s, 0x02);
  } else if (f == s.keptFormat) {
    out = s.keptLoad;  // a format it does not read: what came is sent back as it came
  } else {
    return Fail(s, 0x02);  // a format the emulator cannot write
  }
  if (s.config.silentAfterBytes >= 0 &&
      static_cast<int64_t>(out.size()) > s.config.silentAfterBytes) {
    return out.substr(0, static_cast<size_t>(s.config.silentAfterBytes));  // and then nothing
  }
  return out + Ok(s);
}

}  // namespace emu
