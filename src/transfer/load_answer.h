// The programmer's answer at the end of a data load, read a byte at a time while the data
// still goes out: "F" (failed) or ">" (done), then the rest of that line. Bytes before either
// are noise and end the reading pass, so the sender gets its turn again.
#pragma once

#include <cstdint>

struct LoadAnswer {
  char prompt = 0;        // 'F' or '>' once one has come
  bool complete = false;  // its line feed has come too
};

enum class AnswerStep {
  kEndPass,   // not part of an answer: stop reading for now
  kContinue,  // read the next byte
  kComplete,  // the answer has come
};

AnswerStep FeedLoadAnswer(LoadAnswer& answer, uint8_t byte);
