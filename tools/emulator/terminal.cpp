// Terminal control: the programmer's own menu on a VT100 screen ("49]" on types 5-20, "E1]"
// on type 75), with a RAM view behind "E". Ctrl-Z and the keys up to the next CR, or ESC on
// type 75, bring it back to remote control with a ">" line.
#include "answers.h"

namespace emu {

namespace {

std::string MainMenu(const EngineState& s) {
  return "\x1b[2J\x1b[H" + std::string(s.config.model->name) +
         " (emulated) - MAIN MENU\r\n\r\n"
         "  E  Edit RAM\r\n"
         "  Ctrl-Z  Back to remote control\r\n\r\n"
         "Select: ";
}

std::string RamView(const EngineState& s) {
  std::string out = "\x1b[2J\x1b[HRAM EDITOR\r\n\r\n";
  for (uint32_t row = 0; row < 16; ++row) {
    uint32_t at = s.beginRam + row * 16;
    out += Hex(at, 6) + " ";
    for (uint32_t i = 0; i < 16; ++i) {
      out += " ";
      out += at + i < s.ram.size() ? Hex(s.ram[at + i], 2) : std::string("--");
    }
    out += "\r\n";
  }
  return out + "\r\nSelect: ";
}

}  // namespace

std::string EnterTerminal(EngineState& s) {
  s.mode = InputMode::kTerminal;
  return MainMenu(s);
}

std::string TerminalByte(EngineState& s, char c) {
  s.received.push_back(Printable(std::string_view(&c, 1)));
  if (s.mode == InputMode::kTerminalLeaving) {
    if (c != '\r') return {};
    s.mode = InputMode::kCommand;
    return Ok(s);
  }
  const bool endText = c == '\x1a' || (c == '\x1b' && s.config.model->menuDriven);
  if (endText && s.config.ignoreEndText) return {};
  if (c == '\x1b' && s.config.model->menuDriven) {
    s.mode = InputMode::kCommand;
    return "\r\n" + Ok(s);
  }
  if (c == '\x1a') {
    s.mode = InputMode::kTerminalLeaving;
    return {};
  }
  if (c == 'E' || c == 'e') return RamView(s);
  if (c == '\r') return MainMenu(s);
  if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) return std::string(1, c);
  return {};
}

}  // namespace emu
