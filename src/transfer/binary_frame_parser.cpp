// The binary reader: raw images and the counted frame with its sum.
#include "transfer/binary_frame_parser.h"

#include <algorithm>
#include <cstring>

namespace {

using Step = BinaryFrameParser::Step;

constexpr uint8_t kFrameStart = 0x08;
constexpr uint8_t kRawMark = 0xFF;
constexpr uint8_t kLeadIn = 0x1C;
constexpr uint8_t kFourDigits = 0x2A;
constexpr uint8_t kEightDigits = 0x3E;

// Raw data: every byte of the piece, from the next address on.
void TakeRaw(BinaryFrameParser& s, RecordGatherer& g, const uint8_t*& p, const uint8_t* end,
             std::size_t limit) {
  std::size_t left = std::min(static_cast<std::size_t>(end - p), limit);
  while (left != 0) {
    std::size_t room = 0;
    uint8_t* to = RecordRoom(g, s.address, room);
    const std::size_t n = std::min(room, left);
    std::memcpy(to, p, n);
    CommitRecordBytes(g, n);
    s.address += n;
    p += n;
    left -= n;
  }
}

// One byte of the frame outside its data; a status on failure.
int FrameByte(BinaryFrameParser& s, uint8_t b) {
  switch (s.step) {
    case Step::kSkip:
      if (b == kRawMark) s.step = Step::kRaw;
      if (b == kFrameStart) s.step = Step::kLeadIn;
      return kConvertOk;
    case Step::kLeadIn:
      if (b != kLeadIn) return kConvertBadFraming;
      s.step = Step::kCountWidth;
      return kConvertOk;
    case Step::kCountWidth:
      if (b != kFourDigits && b != kEightDigits) return kConvertBadFraming;
      s.digits = b == kFourDigits ? 4 : 8;
      s.expect[0] = b == kFourDigits ? 0x49 : 0x6B;
      s.expect[1] = kFrameStart;
      s.have = 0;
      s.step = Step::kWidthTail;
      return kConvertOk;
    case Step::kWidthTail:
      if (b != s.expect[s.have]) return kConvertBadFraming;
      if (++s.have == 2) s.step = Step::kZero;
      return kConvertOk;
    case Step::kZero:
      if (b != 0x00) return kConvertBadFraming;
      s.have = 0;
      s.step = Step::kCount;
      return kConvertOk;
    case Step::kCount:
      s.count = s.count << 4 | (b & 0x0Fu);
      if (++s.have == s.digits) s.step = Step::kDataMark;
      return kConvertOk;
    case Step::kDataMark:
      if (b != kRawMark) return kConvertBadFraming;
      s.have = 0;
      s.step = s.count != 0 ? Step::kData : Step::kTail;
      return kConvertOk;
    case Step::kTail: {
      s.tail[s.have++] = b;
      if (s.have <= 2 && b != 0x00) return kConvertBadFraming;
      if (s.have < 4) return kConvertOk;
      const uint32_t sent = static_cast<uint32_t>(s.tail[2]) << 8 | s.tail[3];
      if (sent != (s.sum & 0xFFFFu)) return kConvertBadChecksum;
      s.step = Step::kEnd;
      return kConvertOk;
    }
    default:
      return kConvertOk;
  }
}

}  // namespace

BinaryFrameParser StartBinary(bool absolute) {
  BinaryFrameParser s;
  s.step = absolute ? Step::kRaw : Step::kSkip;
  return s;
}

bool BinaryEndsAtEndOfFile(const BinaryFrameParser& s) {
  return s.step == Step::kRaw || s.step == Step::kSkip;
}

int FeedBinary(BinaryFrameParser& s, RecordGatherer& g, std::span<const uint8_t> piece) {
  const uint8_t* p = piece.data();
  const uint8_t* const end = p + piece.size();
  while (p != end) {
    if (s.step == Step::kRaw) {
      TakeRaw(s, g, p, end, static_cast<std::size_t>(end - p));
    } else if (s.step == Step::kData) {
      const uint8_t* from = p;
      const std::size_t left = static_cast<std::size_t>(
          std::min<uint64_t>(s.count - s.address, static_cast<uint64_t>(end - p)));
      TakeRaw(s, g, p, end, left);
      for (; from != p; ++from) s.sum += *from;
      if (s.address == s.count) s.step = Step::kTail;
    } else if (s.step == Step::kEnd) {
      return 1;
    } else if (s.step == Step::kSkip) {
      // Most of a lead-in is neither mark: find the next one in one pass.
      while (p != end && *p != kRawMark && *p != kFrameStart) ++p;
      if (p == end) return kConvertOk;
      (void)FrameByte(s, *p++);
    } else if (int status = FrameByte(s, *p++); status != kConvertOk) {
      return status;
    }
  }
  return s.step == Step::kEnd ? 1 : kConvertOk;
}
