// Answer framing and the number texts of the wire.
#include "answers.h"

#include <cstdio>

namespace emu {

// Empty data gives the bare prompt line even with split answers, so no blank data line precedes
// it.
std::string Ok(const EngineState& state, std::string_view data) {
  if (state.config.splitAnswers && !data.empty()) return std::string(data) + "\r\n>\r\n";
  return std::string(data) + ">\r\n";
}

// The answer carries no code; only its low eight bits stay behind, in lastError.
std::string Fail(EngineState& state, int code) {
  state.lastError = code & 0xFF;
  return "F\r\n";
}

// Eight digits at most, so the value cannot overflow 32 bits; a sign, blank or prefix gives
// nullopt.
std::optional<uint32_t> ParseHex(std::string_view text) {
  if (text.empty() || text.size() > 8) return std::nullopt;
  uint32_t value = 0;
  for (char c : text) {
    int digit = (c >= '0' && c <= '9')   ? c - '0'
                : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                                         : -1;
    if (digit < 0) return std::nullopt;
    value = value * 16 + static_cast<uint32_t>(digit);
  }
  return value;
}

// Six digits at most keep the value within int, up to 999999.
std::optional<int> ParseDecimal(std::string_view text) {
  if (text.empty() || text.size() > 6) return std::nullopt;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

// digits is a minimum width: 0x1F with 4 gives "001F", but 0x12345 keeps all five digits.
std::string Hex(uint32_t value, int digits) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%0*X", digits, value);
  return buf;
}

std::string Dec2(int value) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d", value);
  return buf;
}

}  // namespace emu
