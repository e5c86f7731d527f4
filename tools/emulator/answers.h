// Shared between the engine's files: answer framing and small text helpers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine.h"

namespace emu {

// Success: the data followed by the ">" prompt (or, with split answers, a data line and then
// a ">" line). Failure: the line "F". Not understood: the line "?".
std::string Ok(const EngineState& state, std::string_view data = {});
std::string Fail(EngineState& state, int code);
inline std::string Unknown() {
  return "?\r\n";
}

std::optional<uint32_t> ParseHex(std::string_view text);
std::optional<int> ParseDecimal(std::string_view text);
std::string Hex(uint32_t value, int digits);
std::string Dec2(int value);

// Answers one complete command line (without its CR).
std::string Execute(EngineState& state, const std::string& line);

// Every socket holds a device again, except the ones configured empty.
void ResetSockets(EngineState& state);

// Starts a data load in the session's I/O format; the answer (an XON for the high-speed stream).
std::string StartReceive(EngineState& state);
// Takes one byte of a data load; the prompt once the load has ended.
std::string ReceiveByte(EngineState& state, char c);
// Terminal control: entered by "49]" (types 5-20) or "E1]" (type 75); bytes while it runs.
std::string EnterTerminal(EngineState& state);
std::string TerminalByte(EngineState& state, char c);

// The answer to the send command: the RAM block in the I/O format, then the prompt.
std::string SendRam(EngineState& state);

}  // namespace emu
