// Reading the programmer's binary block byte by byte.
#include "utilities/ram_block_stream.h"

namespace {

using Step = BlockStreamParser::Step;

void TakeByte(BlockStreamParser& p, uint8_t b) {
  switch (p.step) {
    case Step::kLeadIn:
      if (b != 0xFF) {
        p.countDigits = ((p.countDigits << 4) | (b & 0x0Fu)) & 0xFFFFu;
        return;
      }
      p.count = p.countDigits;
      p.step = p.count == 0 ? Step::kGap : Step::kData;
      return;
    case Step::kData:
      if (p.received < kRamBlockSize) p.data[p.received] = b;
      p.sum = static_cast<uint16_t>(p.sum + b);
      if (++p.received == p.count) p.step = Step::kGap;
      return;
    case Step::kGap:
      if (--p.gapLeft == 0) p.step = Step::kSumHigh;
      return;
    case Step::kSumHigh:
      p.sentSum = static_cast<uint16_t>(b << 8);
      p.step = Step::kSumLow;
      return;
    case Step::kSumLow:
      p.sentSum = static_cast<uint16_t>(p.sentSum | b);
      p.step = Step::kTail;
      return;
    case Step::kTail:
      if (b == '\n') p.step = Step::kDone;
      return;
    case Step::kDone:
      return;
  }
}

}  // namespace

std::size_t FeedBlockStream(BlockStreamParser& parser, std::string_view bytes) {
  std::size_t used = 0;
  while (used < bytes.size() && parser.step != Step::kDone) {
    TakeByte(parser, static_cast<uint8_t>(bytes[used]));
    ++used;
  }
  return used;
}

bool BlockStreamDone(const BlockStreamParser& parser) {
  return parser.step == Step::kDone;
}

bool BlockStreamGood(const BlockStreamParser& parser) {
  return BlockStreamDone(parser) && parser.count == kRamBlockSize && parser.sum == parser.sentSum;
}
