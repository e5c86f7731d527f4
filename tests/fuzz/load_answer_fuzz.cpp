// Fuzz target: any bytes as the programmer's answer during a load, read pass by pass as the
// load reads it. The answer is complete exactly when an "F" or ">" came and a line feed after
// it, and then its prompt is that first "F" or ">".
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "transfer/load_answer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  LoadAnswer answer;
  char firstPrompt = 0;
  bool lineFeedAfter = false;
  for (size_t i = 0; i < size; ++i) {
    bool before = answer.complete;
    AnswerStep step = FeedLoadAnswer(answer, data[i]);
    if (before && step != AnswerStep::kComplete) std::abort();
    if (firstPrompt == 0 && (data[i] == 'F' || data[i] == '>')) {
      firstPrompt = static_cast<char>(data[i]);
    } else if (firstPrompt != 0 && data[i] == '\n') {
      lineFeedAfter = true;
    }
    if (firstPrompt == 0 && step != AnswerStep::kEndPass) std::abort();
    if (answer.prompt != firstPrompt) std::abort();
    if (answer.complete != lineFeedAfter) std::abort();
  }
  return 0;
}
