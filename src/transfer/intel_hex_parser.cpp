// The Intel hex reader as a state machine over the record's parts.
#include "transfer/intel_hex_parser.h"

#include <algorithm>

#include "transfer/record_steps.h"

namespace {

using Step = IntelHexParser::Step;

constexpr uint8_t kTypeData = 0;
constexpr uint8_t kTypeEnd = 1;
constexpr uint8_t kTypeSegment = 2;
constexpr uint8_t kTypeLinear = 4;

// What the four header bytes call for next; a status on failure.
int AfterHeader(IntelHexParser& s) {
  const uint8_t count = s.field[0];
  const uint32_t offset = static_cast<uint32_t>(s.field[1]) << 8 | s.field[2];
  const uint8_t type = s.field[3];
  s.sum = RecordFieldSum(s.field.data(), 4);
  s.have = 0;
  switch (type) {
    case kTypeData:
      s.address = s.segment + s.linear + offset;
      // A record whose data would run past the last address is malformed, never wrapped.
      if (count != 0 && s.address + count > kAddressLimit) return kConvertBadFraming;
      s.dataLeft = count;
      s.step = count != 0 ? Step::kData : Step::kChecksum;
      return kConvertOk;
    case kTypeEnd:
      if (count != 0) return kConvertBadFraming;
      s.step = Step::kEnd;
      return kConvertOk;
    case kTypeSegment:
    case kTypeLinear:
      if (offset != 0) return kConvertBadFraming;
      s.step = Step::kValue;
      return kConvertOk;
    default:
      s.step = Step::kSeekColon;  // skipped without a test
      return kConvertOk;
  }
}

void AfterValue(IntelHexParser& s) {
  const uint64_t v = static_cast<uint64_t>(s.field[0]) << 8 | s.field[1];
  if (s.field[3] == kTypeSegment)
    s.segment = v * 16;
  else
    s.linear = v * 65536;
  s.sum = static_cast<uint8_t>(s.sum + s.field[0] + s.field[1]);
  s.step = Step::kChecksum;
}

}  // namespace

int FeedIntelHex(IntelHexParser& s, RecordGatherer& g, std::span<const uint8_t> piece) {
  const uint8_t* p = piece.data();
  const uint8_t* const end = p + piece.size();
  while (p != end) {
    switch (s.step) {
      case Step::kSeekColon:
        while (p != end && (*p & 0x7F) != ':') ++p;
        if (p == end) return kConvertOk;
        ++p;
        s.have = 0;
        s.pair = {};
        s.step = Step::kHeader;
        break;
      case Step::kHeader: {
        const HexRun run = DecodeHexPairs(s.pair, p, end, s.field.data() + s.have, 4 - s.have);
        if (run.notHex) return kConvertNotHex;
        s.have += run.bytes;
        if (s.have < 4) return kConvertOk;
        if (int status = AfterHeader(s); status != kConvertOk) return status;
        break;
      }
      case Step::kData: {
        bool complete = false;
        if (int status = FeedRecordData(s, g, p, end, complete); status != kConvertOk)
          return status;
        if (complete) s.step = Step::kChecksum;
        break;
      }
      case Step::kValue: {
        const HexRun run = DecodeHexPairs(s.pair, p, end, s.field.data() + s.have, 2 - s.have);
        if (run.notHex) return kConvertNotHex;
        s.have += run.bytes;
        if (s.have < 2) return kConvertOk;
        AfterValue(s);
        break;
      }
      case Step::kChecksum: {
        bool checked = false;
        if (int status = FeedRecordChecksum(s, p, end, 0, checked); status != kConvertOk)
          return status;
        if (!checked) return kConvertOk;
        s.step = Step::kSeekColon;
        break;
      }
      case Step::kEnd:
        return 1;
    }
  }
  return s.step == Step::kEnd ? 1 : kConvertOk;
}
