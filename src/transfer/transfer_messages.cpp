// Transfer messages and the bytes, rate and time-left texts.
#include "transfer/transfer_messages.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "link/command_catalogue.h"
#include "link/error_file.h"
#include "link/protocol.h"
#include "screen/boxes.h"
#include "session/session.h"
#include "text/hex_text.h"

void ShowInformation(Session& session, const std::string& text) {
  MessageBox(session, "", text, "< OK >", kTransferInfoColour, kTransferInfoColour);
}

void ShowTransferError(Session& session, const std::string& text, int16_t helpItem) {
  session.run.helpItem = helpItem;
  ErrorBox(session, text);
}

void ShowTransferCancelled(Session& session) {
  ShowTransferError(session, "Data Transfer Cancelled", kCancelledHelpItem);
}

ExchangeResult AskProgrammerError(Session& session) {
  return ExchangeCommand(session, session.run.programmerPortHandle,
                         cmd::kErrorInquiryAfterFailure.text, true, kParameterTimeout, true);
}

void ShowProgrammerError(Session& session, const std::string& answer) {
  std::string codeText = answer.substr(0, 2);
  int code = HexValue(codeText) & 0xFF;
  session.protocol.lastProgrammerError = static_cast<int16_t>(code);
  ErrorMessage m = ProgrammerErrorMessage(session.protocol.errorTable, code, codeText);
  ShowTransferError(session, m.text, m.helpItem);
}

namespace {

std::string Grouped(int64_t value) {
  std::string digits = std::to_string(value < 0 ? 0 : value);
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) {
    digits.insert(static_cast<std::size_t>(at), ",");
  }
  return digits;
}

std::string RateText(int64_t bytes, double seconds) {
  if (seconds <= 0.05 || bytes <= 0) return "";
  double rate = static_cast<double>(bytes) / seconds;
  char text[32];
  if (rate >= 1024.0 * 1024.0) {
    std::snprintf(text, sizeof text, "%.1f MB/s", rate / (1024.0 * 1024.0));
  } else if (rate >= 1024.0) {
    std::snprintf(text, sizeof text, "%.1f KB/s", rate / 1024.0);
  } else {
    std::snprintf(text, sizeof text, "%.0f B/s", rate);
  }
  return text;
}

}  // namespace

std::string TransferRateText(int64_t bytes, double seconds) {
  std::string rate = RateText(bytes, seconds);
  return Grouped(bytes) + " bytes" + (rate.empty() ? "" : "  " + rate);
}

std::string TransferProgressText(int64_t done, int64_t total, double seconds) {
  std::string text = Grouped(done) + " of " + Grouped(total) + " bytes";
  std::string rate = RateText(done, seconds);
  if (rate.empty()) return text;
  text += "  " + rate;
  double left = static_cast<double>(total - done) * seconds / static_cast<double>(done);
  long whole = std::lround(std::max(left, 0.0));
  char clock[48];
  std::snprintf(clock, sizeof clock, "  %ld:%02ld left", whole / 60, whole % 60);
  return text + clock;
}
