// The command exchange on the serial port service, and the sending routines built on it.
#include "link/protocol.h"

#include <algorithm>
#include <cctype>

#include "link/error_file.h"
#include "link/protocol_answer.h"
#include "link/protocol_keys.h"
#include "link/serial_kit.h"
#include "link/serial_ports.h"
#include "link/simulation.h"
#include "screen/boxes.h"
#include "screen/busy_indicator.h"
#include "screen/status_line.h"
#include "session/session.h"
#include "settings/programmer_type_table.h"
#include "text/text_helpers.h"

namespace {

constexpr int kMaxUnrecognised = 3;
constexpr double kBreakAnswerSeconds = 2;
constexpr double kCommandListTimeout = 2;
constexpr double kIndicatorStepSeconds = 0.1;

bool Simulating(const Session& session) {
  return session.run.simulationMode != kFalse;
}

constexpr const char* kCancellingPrompt = "   Cancelling operation...";
constexpr int kCancelIndicatorColumn = 28;  // just after the prompt

// Sends the command and its CR; true when the port reported a line error.
bool SendCommandText(Session& session, int port, std::string_view command, bool sendCR) {
  if (command.empty() || Simulating(session)) return false;
  if (SendPortText(session, port, command, false) != 0) return true;
  return sendCR && SendPortText(session, port, "\r", false) != 0;
}

// Reads until the answer ends, the time runs out, a stop key or a line error; sleeps in the
// console's wait between passes so a long operation costs no processor time.
bool ReadAnswer(Session& session, int port, AnswerParser& parser) {
  for (;;) {
    // Everything that has arrived is taken before the timer is looked at.
    std::string bytes;
    bool lineError = false;
    for (std::size_t before = 1; !lineError && bytes.size() != before;) {
      before = bytes.size();
      lineError = ReceivePortText(session, port, PortBytesWaiting(session, port), bytes) != 0;
    }
    AnswerOutcome outcome = FeedAnswer(parser, bytes, session.clock.MonotonicSeconds());
    PollKeyboard(session);
    if (lineError) return true;
    if (session.protocol.stopKeyPressed || outcome != AnswerOutcome::kWaiting) return false;
    StepBusyIndicator(session);
    double left = std::max(parser.deadline - session.clock.MonotonicSeconds(), 0.0);
    // Sleep until the answer, a key or the timeout; wake to turn the indicator when it shows.
    if (session.text.busyColumn != 0 && session.text.busyRow != 0) {
      left = std::min(left, kIndicatorStepSeconds);
    }
    // A mouse event left in the queue would end every wait at once.
    if (!session.console.KeyWaiting()) (void)session.console.Mouse();
    session.console.Present(session.cells);
    // Checking the line above may have taken in bytes that came meanwhile; they sit in the
    // receive buffer now, not on the device the sleep watches.
    if (PortBytesWaiting(session, port) > 0) continue;
    WaitForPortInput(session, left);
  }
}

// After a stop key the programmer is told to abandon the command; it answers with a line.
// The break and that line take up to 2.4 s, so the key is answered on screen at once: the
// status line says so and the busy indicator turns until the cancel message comes. A
// programmer that never sends the line is not a failure of its own: the cancel is the news.
void BreakOffCommand(Session& session, int port) {
  if (port != session.run.programmerPortHandle || session.run.programmerContacted == kFalse) return;
  const std::string prompt = session.screen.statusPrompt;
  const TextState saved = session.text;
  ShowPrompt(session, kCancellingPrompt);
  if (session.text.busyColumn == 0) SetBusyIndicator(session, kCancelIndicatorColumn, 25, 30);
  StepBusyIndicator(session);
  session.console.Present(session.cells);
  SendBreak(session);
  const Flag quiet = session.run.ioErrorsQuiet;
  session.run.ioErrorsQuiet = kTrue;
  [[maybe_unused]] int timedOut = WaitForCharacter(session, port, '\n', kBreakAnswerSeconds);
  session.run.ioErrorsQuiet = quiet;
  SetBusyIndicator(session, saved.busyColumn, saved.busyRow, saved.busyColour);
  ShowPrompt(session, prompt);
}

// After an "F" prompt: asks for the error code and turns it into the reason.
int InquireProgrammerError(Session& session, std::string& reason) {
  ExchangeResult inquiry = ExchangeCommand(session, session.run.programmerPortHandle,
                                           cmd::kErrorInquiryAfterFailure.text, true,
                                           cmd::kErrorInquiryAfterFailure.timeoutSeconds, true);
  if (inquiry.error != kExchangeOk) return inquiry.error;
  std::string codeText = inquiry.response.substr(0, 2);
  int code = -1;
  if (codeText.size() == 2 && std::ranges::all_of(codeText, [](char c) {
        return std::isxdigit(static_cast<unsigned char>(c)) != 0;
      })) {
    code = std::stoi(codeText, nullptr, 16);
  }
  session.protocol.lastProgrammerError = static_cast<int16_t>(code);
  ErrorMessage message = ProgrammerErrorMessage(session.protocol.errorTable, code, codeText);
  reason = message.text;
  session.run.helpItem = message.helpItem;
  return kExchangeProgrammerError;
}

}  // namespace

namespace {

// The reasons for the exchange errors that carry their own text; the programmer's own errors
// (4) come from the error inquiry, and a line error from the port service.
struct ExchangeReasonRow {
  int error;
  int16_t helpItem;
  std::string_view text;
  bool namesType;  // followed by the programmer type's name and "?)"
};

constexpr ExchangeReasonRow kExchangeReasons[] = {
    {kExchangeTimeout, 507, "Timeout", false},
    {kExchangeStopped, 500, "Operation Cancelled", false},
    {kExchangeUnrecognised, 501, "Unrecognized Command (is this a ", true},
};

}  // namespace

// The reason shown for an exchange error other than 4, with its help item.
std::string ExchangeReason(Session& session, int error) {
  for (const ExchangeReasonRow& row : kExchangeReasons) {
    if (row.error != error) continue;
    session.run.helpItem = row.helpItem;
    std::string text(row.text);
    if (row.namesType)
      text += ProgrammerTypeName(session.tables, session.options.programmerType) + "?)";
    return text;
  }
  if (error != kExchangeLineError) return "";
  // The port service has already shown the line error itself.
  return session.run.ioErrorText.empty() ? "Serial port error" : session.run.ioErrorText;
}

ExchangeResult ExchangeCommand(Session& session, int port, std::string_view command, bool sendCR,
                               double timeoutSeconds, bool checkPrompt) {
  ResetStopKeys(session);
  ExchangeResult result;
  int unrecognised = 0;
  for (;;) {
    if (!Simulating(session)) KitFlush(session.link, port, kFlushBoth);
    bool lineError = SendCommandText(session, port, command, sendCR);
    AnswerParser parser;
    StartAnswer(parser, checkPrompt, session.clock.MonotonicSeconds(), timeoutSeconds);
    session.protocol.receiveBuffer.clear();
    if (!lineError && !Simulating(session)) lineError = ReadAnswer(session, port, parser);
    session.protocol.receiveBuffer = parser.buffer;
    result.response = parser.response;
    if (Simulating(session)) {
      result.response = SimulatedResponse(session, command);
      return result;
    }
    if (lineError) {
      result.error = kExchangeLineError;
    } else if (session.protocol.stopKeyPressed) {
      BreakOffCommand(session, port);
      result.error = kExchangeStopped;
    } else if (parser.outcome == AnswerOutcome::kTimedOut) {
      result.error = kExchangeTimeout;
    } else if (parser.outcome == AnswerOutcome::kUnrecognised &&
               ++unrecognised < kMaxUnrecognised) {
      continue;  // the whole exchange again: flush, send, wait
    } else if (parser.outcome == AnswerOutcome::kUnrecognised) {
      result.error = kExchangeUnrecognised;
    }
    return result;
  }
}

std::string ProgrammerFailureText(std::string_view reason, std::string_view name) {
  return std::string(reason) + " ...\r... while sending " + std::string(name) + " to programmer";
}

ExchangeResult SendProgrammerCommand(Session& session, std::string_view command, bool sendCR,
                                     double timeoutSeconds, bool failureAccepted,
                                     std::string_view name) {
  ExchangeResult result = ExchangeCommand(session, session.run.programmerPortHandle, command,
                                          sendCR, timeoutSeconds, true);
  std::string reason;
  if (result.error == kExchangeOk && result.response == "F" && !failureAccepted) {
    result.error = InquireProgrammerError(session, reason);
  }
  if (result.error == kExchangeOk) return result;
  // A failed inquiry is reported by its own error code, under the name of this command.
  if (result.error != kExchangeProgrammerError) reason = ExchangeReason(session, result.error);
  ErrorBox(session, ProgrammerFailureText(reason, name));
  return result;
}

int SendCommand(Session& session, std::string_view command, double timeoutSeconds,
                std::string_view name) {
  return SendProgrammerCommand(session, command, true, timeoutSeconds, false, name).error;
}

ExchangeResult SendInquiry(Session& session, std::string_view command, double timeoutSeconds,
                           std::string_view name) {
  return SendProgrammerCommand(session, command, true, timeoutSeconds, false, name);
}

ExchangeResult SendOperation(Session& session, std::string_view command, double timeoutSeconds,
                             std::string_view name) {
  return SendProgrammerCommand(session, command, true, timeoutSeconds, true, name);
}

int SendCommandList(Session& session, std::span<const std::string> commands,
                    std::span<const std::string_view> names) {
  std::size_t count = std::min(commands.size(), names.size());
  for (std::size_t i = 0; i < count; ++i) {
    int error = SendCommand(session, commands[i], kCommandListTimeout, names[i]);
    if (error != kExchangeOk) return error;
  }
  return kExchangeOk;
}

ExchangeResult SendCatalogueCommand(Session& session, const ProgrammerCommand& command,
                                    std::string_view argument) {
  std::string text = CommandText(command, argument);
  switch (command.kind) {
    case CommandKind::kSend:
      return ExchangeResult{"", SendCommand(session, text, command.timeoutSeconds, command.name)};
    case CommandKind::kInquiry:
      return SendInquiry(session, text, command.timeoutSeconds, command.name);
    case CommandKind::kOperation:
      return SendOperation(session, text, command.timeoutSeconds, command.name);
    case CommandKind::kExchange:
      return ExchangeCommand(session, session.run.programmerPortHandle, text, text != cmd::kEsc,
                             command.timeoutSeconds, true);
    case CommandKind::kRaw:
      break;
  }
  int status =
      SendPortText(session, session.run.programmerPortHandle, text + "\r", Simulating(session));
  return ExchangeResult{"", status != 0 ? kExchangeLineError : kExchangeOk};
}
