// The answer reader: prompts, joined data lines, any split of the bytes, the timeout.
#include "link/protocol_answer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct AnswerCase {
  std::string bytes;
  bool checkPrompt;
  AnswerOutcome outcome;
  std::string response;
  std::string left;  // what stays in the buffer
};

const AnswerCase kCases[] = {
    {"1A2B3C4D>\r\n", true, AnswerOutcome::kSuccess, "1A2B3C4D>", ""},
    {">\r\n", true, AnswerOutcome::kSuccess, ">", ""},
    {"F\r\n", true, AnswerOutcome::kFailure, "F", ""},
    {"?\r\n", true, AnswerOutcome::kUnrecognised, "?", ""},
    {"21F\r\n>\r\n", true, AnswerOutcome::kSuccess, "21F>", ""},
    // A data line followed by a line "F" joins to "1234F": not the failure prompt.
    {"1234\r\nF\r\n", true, AnswerOutcome::kWaiting, "", "1234F"},
    {"1234\r\nF\r\n>\r\n", true, AnswerOutcome::kSuccess, "1234F>", ""},
    {"\r\n\r\n>\r\n", true, AnswerOutcome::kSuccess, ">", ""},
    {"OK\r\n>\r\nextra", true, AnswerOutcome::kSuccess, "OK>", "extra"},
    {"half\r", true, AnswerOutcome::kWaiting, "", "half\r"},
    {"a\nb>\n", true, AnswerOutcome::kWaiting, "", "a\nb>\n"},  // LF alone ends no line
    {"data\r\nmore", false, AnswerOutcome::kLine, "data", "more"},
    {"\r\n", false, AnswerOutcome::kLine, "", ""},
};

std::string Show(const std::string& s) {
  std::string out;
  for (char c : s)
    out += c == '\r' ? std::string("<CR>") : c == '\n' ? std::string("<LF>") : std::string(1, c);
  return out;
}

// Feeds the bytes split at every possible pair of points and checks the outcome is the same.
TEST(ProtocolAnswer, EveryCaseGivesTheSameOutcomeUnderAnySplit) {
  for (const AnswerCase& c : kCases) {
    for (std::size_t i = 0; i <= c.bytes.size(); ++i) {
      for (std::size_t j = i; j <= c.bytes.size(); ++j) {
        AnswerParser parser;
        StartAnswer(parser, c.checkPrompt, 0, 2);
        FeedAnswer(parser, c.bytes.substr(0, i), 0.1);
        FeedAnswer(parser, c.bytes.substr(i, j - i), 0.2);
        AnswerOutcome outcome = FeedAnswer(parser, c.bytes.substr(j), 0.3);
        SCOPED_TRACE(Show(c.bytes) + " split at " + std::to_string(i) + "," + std::to_string(j));
        EXPECT_EQ(outcome, c.outcome);
        EXPECT_EQ(parser.response, c.response);
        EXPECT_EQ(parser.buffer, c.left);
      }
    }
  }
}

TEST(ProtocolAnswer, TimesOutOnlyWithoutALineAndOnlyAtTheDeadline) {
  AnswerParser parser;
  StartAnswer(parser, true, 100, 2);
  EXPECT_EQ(FeedAnswer(parser, "1234\r\n", 101), AnswerOutcome::kWaiting);
  EXPECT_EQ(FeedAnswer(parser, "", 101.99), AnswerOutcome::kWaiting);
  EXPECT_EQ(FeedAnswer(parser, "F\r\n", 102), AnswerOutcome::kTimedOut);
  // Once decided, later bytes change nothing.
  EXPECT_EQ(FeedAnswer(parser, ">\r\n", 102.5), AnswerOutcome::kTimedOut);

  // A prompt that arrives in the same pass as the deadline still counts.
  StartAnswer(parser, true, 0, 0.25);
  EXPECT_EQ(FeedAnswer(parser, ">\r\n", 5), AnswerOutcome::kSuccess);
}

TEST(ProtocolAnswer, StartingAgainForgetsTheOldAnswer) {
  AnswerParser parser;
  StartAnswer(parser, true, 0, 2);
  EXPECT_EQ(FeedAnswer(parser, "F\r\nrest", 0), AnswerOutcome::kFailure);
  StartAnswer(parser, true, 1, 2);
  EXPECT_EQ(parser.buffer, "");
  EXPECT_EQ(parser.response, "");
  EXPECT_EQ(FeedAnswer(parser, "?\r\n", 1), AnswerOutcome::kUnrecognised);
}

}  // namespace
