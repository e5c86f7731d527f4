// The S-record reader as a state machine over the record's parts.
#include "transfer/srecord_parser.h"

#include <algorithm>

#include "transfer/record_steps.h"

namespace {

using Step = SRecordParser::Step;

std::size_t AddressLength(uint8_t kind) {
  return kind == '1' ? 2 : kind == '2' ? 3 : 4;
}

// The step after the "S" and its digit.
Step StepForKind(uint8_t c) {
  switch (c) {
    case '0':
    case '5':
    case '1':
    case '2':
    case '3':
      return Step::kCount;
    case '7':
    case '8':
    case '9':
      return Step::kEnd;
    default:  // S4, S6 and anything but a digit
      return Step::kSeekS;
  }
}

int AfterCount(SRecordParser& s, uint8_t count) {
  s.sum = count;
  s.have = 0;
  if (s.kind == '0' || s.kind == '5') {
    // Header and count records are checked and passed over; a count of 0 reads nothing more.
    s.want = count == 0 ? 0 : count - 1u;
    s.step = count == 0 ? Step::kSeekS : s.want != 0 ? Step::kSkip : Step::kChecksum;
    return kConvertOk;
  }
  s.want = AddressLength(s.kind);
  // The count covers the address and the checksum: less cannot be a record.
  if (count < s.want + 1) return kConvertBadFraming;
  s.dataLeft = count - s.want - 1;
  s.step = Step::kAddress;
  return kConvertOk;
}

int AfterAddress(SRecordParser& s) {
  uint64_t address = 0;
  for (std::size_t i = 0; i < s.want; ++i) address = address << 8 | s.field[i];
  s.sum = static_cast<uint8_t>(s.sum + RecordFieldSum(s.field.data(), s.want));
  if (s.dataLeft != 0 && address + s.dataLeft > kAddressLimit) return kConvertBadFraming;
  s.address = address;
  s.step = s.dataLeft != 0 ? Step::kData : Step::kChecksum;
  return kConvertOk;
}

}  // namespace

int FeedSRecords(SRecordParser& s, RecordGatherer& g, std::span<const uint8_t> piece) {
  const uint8_t* p = piece.data();
  const uint8_t* const end = p + piece.size();
  while (p != end) {
    switch (s.step) {
      case Step::kSeekS:
        while (p != end && (*p & 0x7F) != 'S') ++p;
        if (p == end) return kConvertOk;
        ++p;
        s.pair = {};
        s.step = Step::kKind;
        break;
      case Step::kKind: {
        const uint8_t c = *p++ & 0x7F;
        if (c == 0) break;
        s.kind = c;
        s.step = StepForKind(c);
        break;
      }
      case Step::kCount: {
        uint8_t count = 0;
        const HexRun run = DecodeHexPairs(s.pair, p, end, &count, 1);
        if (run.notHex) return kConvertNotHex;
        if (run.bytes == 0) return kConvertOk;
        if (int status = AfterCount(s, count); status != kConvertOk) return status;
        break;
      }
      case Step::kAddress:
      case Step::kSkip: {
        const HexRun run = DecodeHexPairs(s.pair, p, end, s.field.data() + s.have, s.want - s.have);
        if (run.notHex) return kConvertNotHex;
        s.have += run.bytes;
        if (s.have < s.want) return kConvertOk;
        if (s.step == Step::kAddress) {
          if (int status = AfterAddress(s); status != kConvertOk) return status;
        } else {
          s.sum = static_cast<uint8_t>(s.sum + RecordFieldSum(s.field.data(), s.want));
          s.step = Step::kChecksum;
        }
        break;
      }
      case Step::kData: {
        bool complete = false;
        if (int status = FeedRecordData(s, g, p, end, complete); status != kConvertOk)
          return status;
        if (complete) s.step = Step::kChecksum;
        break;
      }
      case Step::kChecksum: {
        bool checked = false;
        if (int status = FeedRecordChecksum(s, p, end, 0xFF, checked); status != kConvertOk)
          return status;
        if (!checked) return kConvertOk;
        s.step = Step::kSeekS;
        break;
      }
      case Step::kEnd:
        return 1;
    }
  }
  return s.step == Step::kEnd ? 1 : kConvertOk;
}
