// What the emulated programmer does with each command line: inquiries, parameters, device
// selection and RAM commands; device operations are in operations.cpp.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>

#include "answers.h"

namespace emu {

namespace {

bool AllDigits(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The version as "(" reports it: major and minor number as two hexadecimal digits each.
std::string HexVersion(const std::string& version) {
  size_t first = version.find_first_of("0123456789");
  if (first == std::string::npos) return "0100";
  size_t dot = version.find('.', first);
  auto digitsAt = [&](size_t at) {
    size_t end = version.find_first_not_of("0123456789", at);
    return ParseDecimal(
               std::string_view(version).substr(at, end == std::string::npos ? end : end - at))
        .value_or(0);
  };
  int major = digitsAt(first);
  int minor = dot == std::string::npos ? 0 : digitsAt(dot + 1);
  return Hex(static_cast<uint32_t>(major & 0xFF), 2) + Hex(static_cast<uint32_t>(minor & 0xFF), 2);
}

// A socket module as "(" reports it: 01 for fifteen sockets, 02 for ten, 00 for none.
std::string ModuleCode(int sockets) {
  return sockets == 15 ? "01" : sockets == 10 ? "02" : "00";
}

std::string ConfigAnswer(const EngineState& s) {
  std::string text(s.config.model->configAnswer);
  for (size_t at = text.find('%'); at != std::string::npos; at = text.find('%', at)) {
    std::string value = text[at + 1] == 'H' ? HexVersion(s.config.version)
                        : text[at + 1] == 'S'
                            ? ModuleCode(s.config.socketsA) + ModuleCode(s.config.socketsB)
                            : s.config.version;
    text.replace(at, 2, value);
    at += value.size();
  }
  return text;
}

std::string RespondDevice(const EngineState& s) {
  uint32_t perWord = static_cast<uint32_t>(std::max(1, s.device.width / 8));
  uint32_t words = std::max<uint32_t>(s.device.sizeBytes / perWord, 1);
  return Hex(words - 1, 1) + "/" + std::to_string(s.device.width);
}

std::string DeviceInquiry(const EngineState& s) {
  std::string mfr = s.manufacturer.empty() ? "NONE" : s.manufacturer;
  std::string name = s.device.name.empty() ? "NONE" : s.device.name;
  return mfr + ":" + name + ":" + std::string(16, '0') +
         Hex(static_cast<uint32_t>(s.device.flags), 2) + "00";
}

std::string SelectByCode(EngineState& s, const std::string& code) {
  if (const EmulatedDevice* d = FindDeviceByCode(s.config.devices, code)) {
    s.device = *d;
  } else {
    s.device = EmulatedDevice{"", "", code, 0x8000, 8, 0x80, 0};
  }
  s.manufacturer = s.device.manufacturer;
  return Ok(s);
}

std::string SelectByName(EngineState& s, const std::string& name) {
  if (s.config.devices.empty()) {
    s.device = EmulatedDevice{s.manufacturer, name, "000000", 0x8000, 8, 0x80, 0};
    return Ok(s);
  }
  const EmulatedDevice* d = FindDeviceByName(s.config.devices, s.manufacturer, name);
  if (d == nullptr) return Fail(s, kErrorUnknownDevice);
  s.device = *d;
  return Ok(s);
}

std::string DeviceList(EngineState& s) {
  int width = s.config.model->deviceListWidth;
  if (width == 0) return Unknown();
  return ListReplyText(s, DeviceListText(s.config.devices, s.deviceListNumber, width));
}

// Menu-driven models open a parameter menu and wait for one key after a backspace.
std::string OpenMenu(EngineState& s, const std::string& code) {
  s.mode = code == "CE" ? InputMode::kMenuSkipBlanks : InputMode::kMenuKey;
  return code == "CE" ? std::string() : std::string("\b");
}

// Commands of the form prefix + two-character code + "]".
std::string BracketCommand(EngineState& s, const std::string& prefix, const std::string& code) {
  const ModelProfile& m = *s.config.model;
  if ((code == "49" && prefix.empty() && m.configCommand == "01]") ||
      (code == "E1" && prefix.empty() && m.menuDriven)) {
    return EnterTerminal(s);
  }
  if (m.menuDriven &&
      (code == "E2" || code == "E5" || code == "E6" || code == "E7" || code == "CE")) {
    return OpenMenu(s, code);
  }
  if (code == "01" && prefix == "0" && m.configCommand == "01]") return Ok(s, ConfigAnswer(s));
  if (code == "2F" && m.sumcheckCommand == "2F]" && (prefix.empty() || ParseDecimal(prefix))) {
    return Ok(s, Sumcheck(s, ParseDecimal(prefix).value_or(0)));
  }
  if (code == "40") {
    if (prefix == "1" && m.configCommand == "01]") return Ok(s, DeviceInquiry(s));
    if (prefix.empty()) return DeviceList(s);
    return Unknown();
  }
  if (code == "4D") {
    if (!m.algorithmLists || !ParseDecimal(prefix)) return Unknown();
    s.deviceListNumber = *ParseDecimal(prefix);
    return Ok(s);
  }
  if (code == "DF" || code == "DC") {
    if (!IsSocketModel(s)) return Unknown();
    if (code == "DC") ResetSockets(s);
    return Ok(s, code == "DF" ? SocketStatusString(s) : std::string());
  }
  if (code == "33") {
    if (!s.config.devices.empty() && !HasManufacturer(s.config.devices, prefix)) {
      return Fail(s, kErrorUnknownDevice);
    }
    s.manufacturer = prefix;
    return Ok(s);
  }
  if (code == "34") return SelectByName(s, prefix);
  if (code == "28") return FillFuseMap(s, prefix);
  static constexpr std::string_view kPlainCodes[] = {
      "03", "05", "07", "08", "19", "22", "23", "25", "26", "27", "28", "29", "2A", "2B",
      "2C", "2D", "31", "35", "36", "37", "38", "3C", "45", "BC", "BD", "CE", "CF"};
  if (std::find(std::begin(kPlainCodes), std::end(kPlainCodes), code) == std::end(kPlainCodes)) {
    return Unknown();
  }
  // The option switches "2A"/"2B" are told apart by their prefix; keep each one's state.
  std::string key = (code == "2A" || code == "2B") ? prefix + "2" : code;
  s.parameters[key] = (code == "2A" || code == "2B") ? code : prefix;
  if (code == "22" && ParseDecimal(prefix)) s.wordWidth = std::clamp(*ParseDecimal(prefix), 1, 64);
  if (code == "23") {
    s.setSizeEntry = prefix == "0";
    if (prefix != "0" && ParseDecimal(prefix)) s.setSize = *ParseDecimal(prefix);
  }
  return Ok(s);
}

// Commands made of an argument and one final character.
std::string ArgumentCommand(EngineState& s, const std::string& arg, char last) {
  std::optional<uint32_t> hex = ParseHex(arg);
  switch (last) {
    case ':':
      if (!hex) return Unknown();
      s.beginDevice = *hex;
      return Ok(s);
    case ';':
      if (!hex) return Unknown();
      s.blockSize = *hex;
      return Ok(s);
    case '<':
      if (!hex) return Unknown();
      s.beginRam = *hex;
      return Ok(s);
    case 'W':
      if (!hex) return Unknown();
      s.ioOffset = *hex;
      return Ok(s);
    case 'A': {
      std::optional<int> format = ParseDecimal(arg);
      if (!format) return Unknown();
      s.ioFormat = *format;
      return Ok(s);
    }
    case '=':
      if (!arg.empty() && !ParseDecimal(arg)) return Unknown();
      s.parameters["="] = arg;
      return Ok(s);
    case '@':
      if (!hex || (arg.size() != 4 && arg.size() != 6)) return Unknown();
      return SelectByCode(s, arg);
    case '^':
      return FillRam(s, arg);
    case '?':
    case '>':
      return SplitOrShuffle(s, arg, last);
    default:
      return Unknown();
  }
}

std::string SingleCommand(EngineState& s, const std::string& line, bool* handled) {
  const ModelProfile& m = *s.config.model;
  *handled = true;
  if (line.empty() || line == "U") return Ok(s);
  if (line == "H") return s.transferError ? "F\r\n" : Ok(s);
  if (line == "X") {
    int code = s.lastError;
    s.lastError = 0;
    return Ok(s, Hex(static_cast<uint32_t>(code), 2));
  }
  if (line == "R") return Ok(s, RespondDevice(s));
  if (line == m.sendCommand) return SendRamBlock(s);
  if (line == "/") return Ok(s, SocketCounts(s));
  if (line == m.configCommand) return Ok(s, ConfigAnswer(s));
  if (line == m.loadCommand) {
    return StartReceive(s);
  }
  if (!m.startText.empty() && line == m.startText) {
    s.waitingForStart = true;  // the operator starts the set on the programmer
    return {};
  }
  if (line == "&") {
    ResetSockets(s);
    return Ok(s);
  }
  // The Series 6000 takes "1T" during set-up to leave its own menu.
  if (line == "1T" && IsSocketModel(s) && m.startText == "_") return Ok(s);
  *handled = false;
  return {};
}

}  // namespace

std::string Execute(EngineState& s, const std::string& line) {
  s.received.push_back(Printable(line));
  bool setSizeEntry = s.setSizeEntry;
  s.setSizeEntry = false;
  if (std::find(s.config.rejects.begin(), s.config.rejects.end(), line) != s.config.rejects.end()) {
    return Unknown();
  }
  // A programmer that lost the command: it is recorded, not done, and nothing comes back.
  const std::vector<std::string>& silent = s.config.silentTo;
  if (std::find(silent.begin(), silent.end(), line) != silent.end()) return {};
  const ModelProfile& m = *s.config.model;
  char last = line.empty() ? '\0' : line.back();
  std::string head = line.empty() ? line : line.substr(0, line.size() - 1);
  bool isOperation = (last == 'B' && head.empty()) ||
                     ((last == 'T' || last == 'P' || last == 'V' || last == 'L') &&
                      AllDigits(head) && head.size() <= 2);
  if (isOperation && last == 'V' && setSizeEntry && !head.empty()) {
    s.setSize = ParseDecimal(head).value_or(1);
    return Ok(s);
  }
  if (!isOperation) {
    if (const FailRule* rule = PlannedFailure(s, 0, line)) return Fail(s, rule->code);
  }
  bool handled = false;
  std::string answer = SingleCommand(s, line, &handled);
  if (handled) return answer;
  if (m.sumcheckCommand == "S" && last == 'S' && ParseDecimal(head)) {
    return Ok(s, Sumcheck(s, *ParseDecimal(head)));
  }
  if (line == "S" && m.sumcheckCommand == "S") return Ok(s, Sumcheck(s, 0));
  if (isOperation) return DeviceOperation(s, line, last, ParseDecimal(head).value_or(1));
  if (last == ']' && line.size() >= 3) {
    std::string code = line.substr(line.size() - 3, 2);
    for (char& c : code) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return BracketCommand(s, line.substr(0, line.size() - 3), code);
  }
  return ArgumentCommand(s, head, last);
}

}  // namespace emu
