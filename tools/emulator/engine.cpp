// Byte intake of the emulated programmer: command lines ended by CR, ESC as an abort, the
// single keys of menu-driven models, and data records after a load command.
#include "engine.h"

#include <cstdio>

#include "answers.h"
#include "front_panel.h"

namespace emu {

EngineState MakeEngine(EngineConfig config) {
  EngineState state;
  state.config = std::move(config);
  state.ram.assign(state.config.ramSize, 0xFF);
  if (state.config.model != nullptr) {
    const ModelProfile& m = *state.config.model;
    if (state.config.socketsA < 0) state.config.socketsA = m.socketsA;
    if (state.config.socketsB < 0) state.config.socketsB = m.socketsB;
    state.sockets.assign(static_cast<size_t>(state.config.socketsA + state.config.socketsB), 0x01);
  }
  state.device = EmulatedDevice{"", "", "000000", 0x8000, 8, 0x80, 0};
  return state;
}

std::string Printable(std::string_view text) {
  std::string out;
  for (char c : text) {
    auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte >= 0x7F) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "<%02X>", byte);
      out += buf;
    } else {
      out += c;
    }
  }
  return out;
}

namespace {

// One key of a menu-driven model's parameter menu: taken as it is, no CR needed.
std::string MenuKey(EngineState& state, char key) {
  if (state.mode == InputMode::kMenuSkipBlanks && key == ' ') {
    state.received.push_back(" ");
    return {};
  }
  state.mode = InputMode::kCommand;
  state.received.push_back(Printable(std::string_view(&key, 1)));
  state.parameters["KEY"] = std::string(1, key);
  return Ok(state);
}

std::string CommandByte(EngineState& state, char c) {
  switch (c) {
    case '\r': {
      std::string line;
      line.swap(state.line);
      bool overflowed = state.overflow;
      state.overflow = false;
      if (overflowed) {
        state.received.push_back(Printable(line) + "...");
        return Unknown();
      }
      return Execute(state, line);
    }
    case '\x1b':
      // Leaves whatever the programmer was doing and returns to its prompt.
      state.line.clear();
      state.overflow = false;
      state.waitingForStart = false;
      state.setSizeEntry = false;
      state.received.push_back("<1B>");
      return Ok(state);
    case '\x11':  // XON and XOFF pace the link; the I/O loop acts on them
    case '\x13':
      state.outputPaused = c == '\x13';
      return {};
    case '\n':
      return {};
    default:
      if (static_cast<unsigned char>(c) < 0x20) return {};
      if (state.line.size() >= kMaxLine) {
        state.overflow = true;
        return {};
      }
      state.line += c;
      return {};
  }
}

}  // namespace

std::string Feed(EngineState& state, std::string_view bytes) {
  std::string out;
  for (char c : bytes) {
    switch (state.mode) {
      case InputMode::kCommand:
        out += CommandByte(state, c);
        break;
      case InputMode::kMenuKey:
      case InputMode::kMenuSkipBlanks:
        out += MenuKey(state, c);
        break;
      case InputMode::kReceive:
        out += ReceiveByte(state, c);
        break;
      case InputMode::kTerminal:
      case InputMode::kTerminalLeaving:
        out += TerminalByte(state, c);
        break;
      case InputMode::kFrontPanel:
        out += FrontPanelByte(state, c);
        break;
    }
  }
  return out;
}

std::string PressStart(EngineState& state) {
  if (!state.waitingForStart || state.config.model == nullptr) return {};
  state.waitingForStart = false;
  ResetSockets(state);
  return std::string(state.config.model->startPrompt) + "\r\n";
}

}  // namespace emu
