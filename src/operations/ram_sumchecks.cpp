// RAM sumchecks of the whole RAM and of set members, the process set-up that takes them, and
// the socket sumcheck window.
#include <algorithm>
#include <vector>

#include "link/error_file.h"
#include "link/protocol.h"
#include "operations/operation_sequence.h"
#include "operations/programmer_setup.h"
#include "screen/boxes.h"
#include "screen/help_viewer.h"
#include "screen/status_line.h"
#include "session/session.h"
#include "text/hex_text.h"
#include "text/text_helpers.h"

namespace {

// Fetches sumchecks from the programmer and keeps them as text: the whole RAM or set in
// statusSumcheck, the members in socketSumchecks. SendProcessSetup sends the address parameters
// first, since the sums depend on them, then chooses one query, one per member, or one over an
// enlarged block. All of these go through QueryRamSumcheck, which stores the answer or shows the
// error. ShowSocketSumchecks lists the stored texts beside the socket results. The digit count is
// the smaller of the option and what the type offers, but not below 0.
int SumcheckDigits(const Session& session) {
  return std::max(
      0, std::min<int>(session.options.sumcheckDigits, session.capabilities.sumcheckDigitCount));
}

// With n = 4, "0001A2B3" becomes "A2B3"; shorter text comes back unchanged. n must not be
// negative, which SumcheckDigits sees to.
std::string LastCharacters(const std::string& text, int n) {
  std::size_t count = static_cast<std::size_t>(n);
  return text.size() > count ? text.substr(text.size() - count) : text;
}

int SocketTotal(const Session& session) {
  return std::min(kMaxSockets, session.operations.socketCountA + session.operations.socketCountB);
}

// Member 0 stands for the whole RAM; members count from 1, so member 1 goes to index 0. Numbers
// above kMaxSockets are dropped rather than written past the sockets.
void StoreSumcheck(Session& session, int member, const std::string& text) {
  if (member == 0) {
    session.run.statusSumcheck = text;
  } else if (member <= kMaxSockets) {
    session.operations.socketSumchecks[static_cast<std::size_t>(member - 1)] = text;
  }
}

bool NarrowDevice(const Session& session) {
  // For example an 8-bit device in 16-bit words, on a type with the capability set. Wanted member
  // sums are then not taken, and the socket window does not recompute.
  return session.operations.deviceWidth < session.parameters.wordWidth &&
         session.capabilities.narrowMemberSumchecks != kFalse;
}

int MemberSumchecks(Session& session, int n) {
  OperationsState& ops = session.operations;
  uint32_t sum = 0;
  int error = kExchangeOk;
  // Declared outside the loop because its final value is used below: the member that failed, or n
  // + 1 when all were read.
  int member = 1;
  for (; member <= n; ++member) {
    error = QueryRamSumcheck(session, member);
    if (error != kExchangeOk) break;
    // A carry past 32 bits does no harm, as only the last digits are shown: F000 + 2000 = 11000 is
    // "1000" with four digits.
    sum +=
        static_cast<uint32_t>(HexValue(ops.socketSumchecks[static_cast<std::size_t>(member - 1)]));
  }
  session.run.statusSumcheck =
      error != kExchangeOk ? "?" : LastCharacters(HexText(sum, 8), SumcheckDigits(session));
  // At least 1, so the remainder below has no zero divisor.
  int perSet = std::max<int>(1, std::min<int>(session.run.devicesPerSet, n));
  // After success the members repeat over the other sockets: with 2 members and 6 sockets, sockets
  // 3 and 5 copy member 1, and 4 and 6 copy member 2. After a failure the failed member and all
  // later sockets are emptied, while earlier members keep their sums.
  for (int slot = member; slot <= SocketTotal(session); ++slot) {
    std::size_t from = static_cast<std::size_t>((slot - 1) % perSet);
    ops.socketSumchecks[static_cast<std::size_t>(slot - 1)] =
        error != kExchangeOk ? std::string() : ops.socketSumchecks[from];
  }
  return error;
}

int WholeSetSumcheck(Session& session) {
  const ProgrammerCommand& c = cmd::kDeviceBlockSize;
  // The block is widened to the whole set for one query: 8000 hex bytes and 2 devices give 10000
  // hex. The product is formed in 64 bits so that it cannot overflow an int.
  int64_t bytes = int64_t{session.operations.deviceSizeBytes} * session.run.devicesPerSet;
  int error = SendCommand(session, CommandText(c, HexText(static_cast<uint32_t>(bytes), 6)),
                          c.timeoutSeconds, c.name);
  if (error == kExchangeOk) error = QueryRamSumcheck(session, 0);
  // One sum covers the set, so older member texts would mislead and are removed.
  for (std::string& s : session.operations.socketSumchecks) s.clear();
  if (error != kExchangeOk) return error;
  // The enlarged block served only the query; later operations need the configured size back.
  return SendCommand(session, CommandText(c, session.parameters.deviceBlockSize), c.timeoutSeconds,
                     c.name);
}

}  // namespace

int QueryRamSumcheck(Session& session, int member) {
  int digits = SumcheckDigits(session);
  // Simulation uses no port: the RAM and every socket get zeros, whichever member was asked for.
  if (session.run.simulationMode != kFalse) {
    session.run.statusSumcheck = std::string(static_cast<std::size_t>(digits), '0');
    for (std::string& s : session.operations.socketSumchecks) s = session.run.statusSumcheck;
    return kExchangeOk;
  }
  // The member number goes in front of the command: member 3 with an argument width of 2 starts
  // with "03". The whole RAM has no number.
  std::string command =
      (member == 0 ? std::string()
                   : ZeroPad(NumberText(member), session.capabilities.sumcheckArgWidth)) +
      TrimRight(session.capabilities.sumcheckCommand);
  int port = session.run.programmerPortHandle;
  ExchangeResult r =
      ExchangeCommand(session, port, command, true, cmd::kRamSumcheck.timeoutSeconds, true);
  std::string reason;
  // "F" is a completed exchange in which the programmer refused, so it needs the inquiry below to
  // learn why.
  if (r.error == kExchangeOk && r.response != "F") {
    std::string text = r.response;
    // The prompt sign must go first, or it would count as one of the last characters.
    std::erase(text, '>');
    StoreSumcheck(session, member, LastCharacters(text, digits));
    return kExchangeOk;
  }
  if (r.error == kExchangeOk) {
    ExchangeResult x = ExchangeCommand(session, port, cmd::kErrorInquiryAfterFailure.text, true,
                                       cmd::kErrorInquiryAfterFailure.timeoutSeconds, true);
    r.error = x.error;
    if (x.error == kExchangeOk) {
      std::string codeText = x.response.substr(0, 2);
      // Two hexadecimal digits; the mask keeps the code within 0 to 255.
      int code = HexValue(codeText) & 0xFF;
      session.protocol.lastProgrammerError = static_cast<int16_t>(code);
      ErrorMessage m = ProgrammerErrorMessage(session.protocol.errorTable, code, codeText);
      reason = m.text;
      session.run.helpItem = m.helpItem;
      // The inquiry itself succeeded, so the error is set by hand; otherwise callers would take
      // the refusal for success.
      r.error = kExchangeProgrammerError;
    }
  }
  // Covers a failed sumcheck exchange and a failed inquiry alike.
  if (r.error != kExchangeProgrammerError) reason = ExchangeReason(session, r.error);
  ErrorBox(session, reason + " ...\r... while sending RAM sumcheck command");
  session.run.statusSumcheck = "?";
  return r.error;
}

int SendProcessSetup(Session& session, bool memberSumchecksWanted) {
  int error = SendMemoryParameters(session, kSetupProcessing);
  if (error != kExchangeOk) return error;
  int type = session.options.programmerType;
  if (type == 5 || type == 10 || type == 15 || type == 20) {
    const ProgrammerCommand& c = cmd::kSecurityOption;
    error = SendCommand(session, CommandText(c, NumberText(session.parameters.securityOption)),
                        c.timeoutSeconds, c.name);
    if (error != kExchangeOk) return error;
  }
  const ProgrammerCapabilities& caps = session.capabilities;
  // A single device, or a type without set programming, needs just the plain query at the end.
  if (session.run.devicesPerSet > 1 && caps.setProgramming != kFalse) {
    int n = std::min<int>(session.run.devicesPerSet, SocketTotal(session));
    // A type with memberSumchecks set takes them even for narrow devices; the caller's wish counts
    // only when the device is not narrow.
    bool members =
        caps.memberSumchecks != kFalse || (memberSumchecksWanted && !NarrowDevice(session));
    return members ? MemberSumchecks(session, n) : WholeSetSumcheck(session);
  }
  return QueryRamSumcheck(session, 0);
}

int ShowSocketSumchecks(Session& session, bool recompute) {
  session.run.helpItem = -1;
  ShowPrompt(session, "   Calculating socket sumchecks...");
  (void)ExchangeCommand(session, session.run.programmerPortHandle, cmd::kEsc, false, 5, true);
  // Without a recomputation the window shows the stored sums as they are.
  bool recomputed = recompute && session.run.devicesPerSet != 1 && !NarrowDevice(session);
  int error = recomputed ? SendProcessSetup(session, true) : kExchangeOk;
  std::vector<std::string> lines;
  const OperationsState& ops = session.operations;
  for (int socket = 1; socket <= SocketTotal(session); ++socket) {
    std::size_t i = static_cast<std::size_t>(socket - 1);
    std::string line = " Socket #" + ZeroPad(NumberText(socket), 2) + "  \xB3  ";
    if (ops.socketResults[i].empty()) {
      line += "Sumcheck = " + ops.socketSumchecks[i];
    } else {
      line += ops.socketResults[i];
      if (recomputed) {
        // Coloured results hold a four-character start code and a two-character end code that take
        // no room on the screen, hence 41 instead of 35 to keep the bars aligned.
        int width = line.find('\\') != std::string::npos ? 41 : 35;
        line = PadRight(line, std::max<int>(width, static_cast<int>(line.size()))) + "\xB3";
        // After a recomputation, sockets with a result show a sum only if they passed.
        if (ops.socketResults[i].find("PASS") != std::string::npos) {
          line += "  Sumcheck = " + ops.socketSumchecks[i];
        }
      }
    }
    lines.push_back(line);
  }
  ShowHelpText(session, "Individual Socket Status", lines);
  return error;
}
