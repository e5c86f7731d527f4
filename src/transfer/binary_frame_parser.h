// The binary formats of the high-speed load: format 16, the raw image from address 0, and
// format 10, whose lead-in is skipped up to 0xFF (the rest is raw data) or 0x08 (a frame
// with a byte count, the data and a 16-bit sum). Takes the file in pieces split anywhere.
#pragma once

#include <cstdint>
#include <span>

#include "transfer/record_stream.h"

struct BinaryFrameParser {
  enum class Step : uint8_t {
    kRaw,         // every byte is data
    kSkip,        // looking for 0x08 or 0xFF
    kLeadIn,      // the fixed bytes after 0x08
    kCountWidth,  // 0x2A (four count digits) or 0x3E (eight)
    kWidthTail,   // 0x49 0x08 or 0x6B 0x08
    kZero,        // the 0x00 before the count
    kCount,       // one digit per byte, low four bits
    kDataMark,    // 0xFF before the data
    kData,
    kTail,  // 0x00 0x00, then the sum high byte first
    kEnd,
  };
  Step step = Step::kRaw;
  uint8_t expect[2] = {0, 0};  // fixed bytes still to come in kWidthTail
  int have = 0;
  int digits = 0;
  uint64_t count = 0;    // data bytes the frame holds
  uint64_t address = 0;  // of the next data byte
  uint32_t sum = 0;      // of the frame's data bytes
  uint8_t tail[4] = {0, 0, 0, 0};
};

// A parser for format 16 (raw from the start) or format 10.
[[nodiscard]] BinaryFrameParser StartBinary(bool absolute);
// Parses the next piece: kConvertOk while more is wanted, 1 after the frame's sum, else the
// failing status.
[[nodiscard]] int FeedBinary(BinaryFrameParser& parser, RecordGatherer& gatherer,
                             std::span<const uint8_t> piece);
// True while the end of the file ends the data normally (raw data, or no frame found).
[[nodiscard]] bool BinaryEndsAtEndOfFile(const BinaryFrameParser& parser);
