// The end-of-load answer reader.
#include "transfer/load_answer.h"

AnswerStep FeedLoadAnswer(LoadAnswer& answer, uint8_t byte) {
  if (answer.complete) return AnswerStep::kComplete;
  if (answer.prompt == 0) {
    if (byte == 'F' || byte == '>') {
      answer.prompt = static_cast<char>(byte);
      return AnswerStep::kContinue;
    }
    return AnswerStep::kEndPass;
  }
  if (byte != '\n') return AnswerStep::kContinue;
  answer.complete = true;
  return AnswerStep::kComplete;
}
