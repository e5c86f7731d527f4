// The binary block the programmer sends after "O": a lead-in whose last four bytes before the
// first 0xFF give the byte count (one hexadecimal digit a byte, most significant first), the
// data, two bytes, the 16-bit sum of the data (high byte first), then a line ended by LF.
// A state machine: any split of the bytes gives the same result.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

inline constexpr std::size_t kRamBlockSize = 256;
using RamBlock = std::array<uint8_t, kRamBlockSize>;

struct BlockStreamParser {
  enum class Step { kLeadIn, kData, kGap, kSumHigh, kSumLow, kTail, kDone };
  Step step = Step::kLeadIn;
  uint32_t countDigits = 0;  // the last four lead-in bytes, the low four bits of each
  uint32_t count = 0;
  uint32_t received = 0;
  int gapLeft = 2;
  uint16_t sum = 0;  // of the data as it came
  uint16_t sentSum = 0;
  RamBlock data{};  // the first kRamBlockSize data bytes
};

// Takes bytes until the stream has ended; returns how many were its own.
std::size_t FeedBlockStream(BlockStreamParser& parser, std::string_view bytes);
bool BlockStreamDone(const BlockStreamParser& parser);
// The stream ended with exactly one block of data and its sum matches. A shorter count would
// leave bytes of another block in the buffer, a longer one bytes out of it.
bool BlockStreamGood(const BlockStreamParser& parser);
