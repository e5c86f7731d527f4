// The programmer's answer to one command, read as bytes arrive: lines ended by CR LF, the last
// one ending in a prompt character. Time is passed in, so any split of the bytes and any
// timing is a plain test case.
#pragma once

#include <string>
#include <string_view>

enum class AnswerOutcome {
  kWaiting,       // no terminating line yet
  kLine,          // prompt checking off: the first line, whatever it ends in
  kSuccess,       // the line ends in ">"
  kFailure,       // the line is exactly "F"
  kUnrecognised,  // the line ends in "?"
  kTimedOut,      // the time ran out with no CR LF waiting
};

struct AnswerParser {
  std::string buffer;    // received and not yet consumed; joined lines stay in front
  std::string response;  // the terminating line, prompt character included
  bool checkPrompt = true;
  double deadline = 0;
  AnswerOutcome outcome = AnswerOutcome::kWaiting;
};

// Starts reading an answer with an empty buffer; the time runs out at now + timeoutSeconds.
void StartAnswer(AnswerParser& parser, bool checkPrompt, double now, double timeoutSeconds);

// Takes the bytes that arrived by `now` (possibly none). A line that is not a prompt loses its
// CR LF and is joined to what follows. Once an outcome is reached it stays; the bytes after
// the terminating CR LF, and any fed later, stay in the buffer.
AnswerOutcome FeedAnswer(AnswerParser& parser, std::string_view bytes, double now);
