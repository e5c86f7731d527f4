// The RAM editor behind the front panel's TERMINAL CONTROL.
#include "front_panel.h"

#include <string_view>

#include "answers.h"

namespace emu {

namespace {

constexpr size_t kMaxPanelLine = 32;
constexpr const char* kPanelPrompt = "EDIT: ";

std::string EditorScreen(const EngineState& s) {
  std::string out =
      "\x1b[2J\x1b[H" + std::string(s.config.model->name) + " (emulated) - RAM EDITOR\r\n\r\n";
  for (uint32_t row = 0; row < 8; ++row) {
    uint32_t at = s.beginRam + row * 16;
    out += Hex(at, 6) + " ";
    for (uint32_t i = 0; i < 16; ++i) {
      out += " ";
      out += at + i < s.ram.size() ? Hex(s.ram[at + i], 2) : std::string("--");
    }
    out += "\r\n";
  }
  return out + "\r\n? screen   Maaaaaa=vv change a byte\r\n" + kPanelPrompt;
}

bool HexValue(std::string_view text, uint32_t& value) {
  if (text.empty() || text.size() > 8) return false;
  value = 0;
  for (char c : text) {
    int digit = c >= '0' && c <= '9'   ? c - '0'
                : c >= 'A' && c <= 'F' ? c - 'A' + 10
                : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                       : -1;
    if (digit < 0) return false;
    value = value * 16 + static_cast<uint32_t>(digit);
  }
  return true;
}

std::string PanelLine(EngineState& s, const std::string& line) {
  if (line.empty()) return "\r\n" + std::string(kPanelPrompt);
  s.received.push_back(Printable(line));
  if (line == "?") return EditorScreen(s);
  size_t equals = line.find('=');
  uint32_t address = 0;
  uint32_t value = 0;
  if ((line[0] == 'M' || line[0] == 'm') && equals != std::string::npos &&
      HexValue(std::string_view(line).substr(1, equals - 1), address) &&
      HexValue(std::string_view(line).substr(equals + 1), value) && value <= 0xFF &&
      address < s.ram.size()) {
    s.ram[address] = static_cast<uint8_t>(value);
    return EditorScreen(s);
  }
  return "\r\nWHAT?\r\n" + std::string(kPanelPrompt);
}

}  // namespace

std::string SelectTerminalControl(EngineState& s) {
  if (s.mode != InputMode::kCommand) return {};
  s.mode = InputMode::kFrontPanel;
  s.panelLine.clear();
  return {};
}

std::string SelectComputerControl(EngineState& s) {
  if (s.mode != InputMode::kFrontPanel) return {};
  s.mode = InputMode::kCommand;
  s.line.clear();
  return "\r\n" + Ok(s);
}

std::string FrontPanelByte(EngineState& s, char c) {
  if (c == '\r') {
    std::string line;
    line.swap(s.panelLine);
    return PanelLine(s, line);
  }
  auto byte = static_cast<unsigned char>(c);
  if (byte < 0x20 || byte == 0x7F || s.panelLine.size() >= kMaxPanelLine) return {};
  s.panelLine += c;
  return std::string(1, c);  // the editor echoes what is typed
}

}  // namespace emu
