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

inline uint8_t Byte(char c) {
  return static_cast<uint8_t>(c);
}
inline uint32_t Word(char high, char low) {
  return (static_cast<uint32_t>(Byte(high)) << 8) | static_cast<uint32_t>(Byte(low));
}
inline uint8_t SumOf(std::string_view bytes) {
  uint8_t sum = 0;
  for (char b : bytes) sum = static_cast<uint8_t>(sum + Byte(b));
  return sum;
}

// File addresses are RAM addresses from the begin address, moved by the I/O offset when set.
inline uint32_t FileOffset(const EngineState& s) {
  return s.ioOffset == 0xFFFFFFFF ? 0 : s.ioOffset;
}
inline uint32_t RamAddress(const EngineState& s, uint32_t fileAddress) {
  return fileAddress - FileOffset(s) + s.beginRam;
}
std::string Dec2(int value);

// Answers one complete command line (without its CR).
std::string Execute(EngineState& state, const std::string& line);

inline bool IsSocketModel(const EngineState& s) {
  return s.config.model->socketStatus;
}

// The failure planned for this operation number (0 = not an operation) or command text.
const FailRule* PlannedFailure(const EngineState& s, int operation, const std::string& line);
// "B", "T", "P", "V" or "L" with its set prefix (1 when none).
std::string DeviceOperation(EngineState& s, const std::string& line, char op, int prefix);
// "DF]": two hexadecimal digits and a blank per socket.
std::string SocketStatusString(const EngineState& s);
// "/": failed count in characters 1-2, processed count in characters 4-5.
std::string SocketCounts(const EngineState& s);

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
// The send command as the planned read faults make it misbehave.
std::string SendRamBlock(EngineState& state);

// RAM commands: "^" and hex + "^" (clear and fill), dec + "28]" (fuse map fill), hex + "?"
// (split) and hex + ">" (shuffle).
std::string FillRam(EngineState& state, const std::string& arg);
std::string FillFuseMap(EngineState& state, const std::string& prefix);
std::string SplitOrShuffle(EngineState& state, const std::string& arg, char last);

}  // namespace emu
