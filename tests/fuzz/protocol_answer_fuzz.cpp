// Fuzz target: any bytes as a programmer's answer, fed whole and in pieces; the outcome must
// not depend on the split, and a prompt outcome must match its response line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "link/protocol_answer.h"

namespace {

AnswerParser Feed(std::string_view bytes, bool checkPrompt, std::size_t piece) {
  AnswerParser parser;
  StartAnswer(parser, checkPrompt, 0, 1e9);
  double now = 0;
  for (std::size_t at = 0; at < bytes.size(); at += piece) {
    FeedAnswer(parser, bytes.substr(at, piece), now += 0.01);
  }
  FeedAnswer(parser, "", now);
  return parser;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  std::size_t piece = 1 + data[0] % 7;
  bool checkPrompt = (data[0] & 0x80) == 0;
  std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  AnswerParser whole = Feed(bytes, checkPrompt, bytes.size() + 1);
  AnswerParser split = Feed(bytes, checkPrompt, piece);
  if (whole.outcome != split.outcome || whole.response != split.response ||
      whole.buffer != split.buffer)
    std::abort();
  switch (whole.outcome) {
    case AnswerOutcome::kSuccess:
      if (whole.response.empty() || whole.response.back() != '>') std::abort();
      break;
    case AnswerOutcome::kUnrecognised:
      if (whole.response.empty() || whole.response.back() != '?') std::abort();
      break;
    case AnswerOutcome::kFailure:
      if (whole.response != "F") std::abort();
      break;
    default:
      break;
  }
  if (whole.response.find("\r\n") != std::string::npos) std::abort();
  return 0;
}
