// Simulated programmer answers, drawn from the session's random source.
#include "link/simulation.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "link/protocol_keys.h"
#include "session/session.h"
#include "text/text_helpers.h"

namespace {

constexpr double kSimulatedOperationSeconds = 0.5;
constexpr double kSimulatedFailureAbove = 0.9;

double UniformRandom(Session& session) {
  return std::uniform_real_distribution<double>(0.0, 1.0)(session.protocol.simulationRandom);
}

// The sumcheck inquiry is the type's sumcheck command, perhaps after a set-member number.
bool IsSumcheckInquiry(const Session& session, std::string_view command) {
  std::string sumcheck = TrimRight(session.capabilities.sumcheckCommand);
  if (sumcheck.empty() || !command.ends_with(sumcheck)) return false;
  std::string_view member = command.substr(0, command.size() - sumcheck.size());
  return std::ranges::all_of(member, [](char c) { return c >= '0' && c <= '9'; });
}

void WaitOrStop(Session& session, double seconds) {
  double deadline = session.clock.MonotonicSeconds() + seconds;
  for (;;) {
    PollKeyboard(session);
    double left = deadline - session.clock.MonotonicSeconds();
    if (session.protocol.stopKeyPressed || left <= 0) return;
    if (!session.console.KeyWaiting()) (void)session.console.Mouse();
    session.console.WaitForInput(left, {});
  }
}

}  // namespace

std::string SimulatedErrorCode(Session& session) {
  const ErrorTable& table = session.protocol.errorTable;
  bool any = std::ranges::any_of(table, [](const ErrorTableEntry& e) { return e.category != 0; });
  int code = 0;
  // Codes are drawn as round(u * 255), so 0 and 255 come up half as often as the others.
  while (any) {
    code = static_cast<int>(std::lround(UniformRandom(session) * 255));
    if (table[static_cast<std::size_t>(code)].category != 0) break;
  }
  static constexpr char kHex[] = "0123456789ABCDEF";
  return {kHex[code >> 4], kHex[code & 0xF]};
}

std::string SimulatedResponse(Session& session, std::string_view command) {
  if (command == "X") return SimulatedErrorCode(session);
  if (IsSumcheckInquiry(session, command)) {
    int digits =
        std::min<int>(session.options.sumcheckDigits, session.capabilities.sumcheckDigitCount);
    return std::string(static_cast<std::size_t>(std::max(digits, 0)), '0');
  }
  WaitOrStop(session, kSimulatedOperationSeconds);
  bool fails = command != "L" && session.run.deviceCount > 0 &&
               UniformRandom(session) > kSimulatedFailureAbove;
  return fails ? "F" : ">";
}
