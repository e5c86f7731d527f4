// Recognising the prompt that ends a programmer answer.
#include "link/protocol_answer.h"

namespace {

constexpr std::string_view kLineEnd = "\r\n";

AnswerOutcome PromptOf(std::string_view line) {
  if (line.empty()) return AnswerOutcome::kWaiting;
  if (line.back() == '>') return AnswerOutcome::kSuccess;
  if (line.back() == '?') return AnswerOutcome::kUnrecognised;
  if (line == "F") return AnswerOutcome::kFailure;
  return AnswerOutcome::kWaiting;  // a data line (a longer one ending in "F" included)
}

}  // namespace

void StartAnswer(AnswerParser& parser, bool checkPrompt, double now, double timeoutSeconds) {
  parser.buffer.clear();
  parser.response.clear();
  parser.checkPrompt = checkPrompt;
  parser.deadline = now + timeoutSeconds;
  parser.outcome = AnswerOutcome::kWaiting;
}

AnswerOutcome FeedAnswer(AnswerParser& parser, std::string_view bytes, double now) {
  if (parser.outcome != AnswerOutcome::kWaiting) {
    parser.buffer.append(bytes);  // kept for whoever reads the port next
    return parser.outcome;
  }
  // A CR at the end of the old text may pair with an LF that just came.
  std::size_t from = parser.buffer.empty() ? 0 : parser.buffer.size() - 1;
  parser.buffer.append(bytes);
  for (;;) {
    std::size_t end = parser.buffer.find(kLineEnd, from);
    if (end == std::string::npos) {
      if (now >= parser.deadline) parser.outcome = AnswerOutcome::kTimedOut;
      return parser.outcome;
    }
    std::string_view line(parser.buffer.data(), end);
    AnswerOutcome prompt = parser.checkPrompt ? PromptOf(line) : AnswerOutcome::kLine;
    if (prompt != AnswerOutcome::kWaiting) {
      parser.response = std::string(line);
      parser.buffer.erase(0, end + kLineEnd.size());
      parser.outcome = prompt;
      return prompt;
    }
    parser.buffer.erase(end, kLineEnd.size());  // join the data line to what follows
    from = end == 0 ? 0 : end - 1;
  }
}
