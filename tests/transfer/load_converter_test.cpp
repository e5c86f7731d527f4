// The high-speed load converter's streams: each case is a small file and the records and
// status its stream must carry, fed whole, byte by byte and split at every point.
#include "transfer/load_converter.h"

#include <gtest/gtest.h>

#include "support/record_stream_check.h"
#include "transfer/converter_files.h"

namespace {

struct Expected {
  uint32_t address;
  std::vector<uint8_t> data;
};

struct StreamCase {
  const char* what;
  int format;
  std::string file;
  std::vector<Expected> records;
  int status;
};

const std::string kS9 = "S9030000FC\r\n";
const std::string kIntelEnd = ":00000001FF\r\n";
const std::vector<uint8_t> k16 = Counting(16);
const std::vector<uint8_t> k16b = Counting(16, 0x10);

// Format 10 frame: lead-in, count digits (one per byte), 0xFF, data, 00 00, sum.
std::string Frame(bool eightDigits, uint32_t count, const std::string& data, int sumDelta = 0) {
  std::string f =
      eightDigits ? std::string("\x08\x1C\x3E\x6B\x08", 5) : std::string("\x08\x1C\x2A\x49\x08", 5);
  f += '\0';
  for (int d = (eightDigits ? 7 : 3); d >= 0; --d)
    f += static_cast<char>(0x30 | ((count >> (4 * d)) & 0xF));
  f += '\xFF';
  f += data;
  unsigned sum = sumDelta;
  for (unsigned char c : data) sum += c;
  f += std::string("\0\0", 2);
  f += static_cast<char>((sum >> 8) & 0xFF);
  f += static_cast<char>(sum & 0xFF);
  return f;
}

std::vector<StreamCase> Cases() {
  const std::vector<uint8_t> image2500 = Counting(2500, 7);
  const std::string abc = "abc";
  std::string lower = SRecord('1', 0x1A2B, Counting(4, 0xAB)) + kS9;
  for (char& c : lower) c = c == 'S' ? c : static_cast<char>(std::tolower(c));
  std::string nulls = SRecord('1', 0x0100, Counting(3, 0xC0));
  nulls.insert(5, 1, '\0');  // inside the address
  nulls.insert(10, 1, '\0');
  nulls[9] = static_cast<char>(nulls[9] | 0x80);  // a digit with bit 7 set
  std::vector<uint8_t> ffAt0(1, 0xAA);
  return {
      // Binary formats
      {"format 16 in 1024-byte records",
       16,
       Bytes(image2500),
       {{0, {image2500.begin(), image2500.begin() + 1024}},
        {0x400, {image2500.begin() + 1024, image2500.begin() + 2048}},
        {0x800, {image2500.begin() + 2048, image2500.end()}}},
       0},
      {"an empty format 16 file", 16, "", {}, 0},
      {"format 10 without 0x08 or 0xFF", 10, "lead-in only", {}, 0},
      {"format 10 raw after 0xFF",
       10,
       "junk\xFF"
       "abc",
       {{0, {'a', 'b', 'c'}}},
       0},
      {"format 10 frame, four digits", 10, "x" + Frame(false, 3, abc), {{0, {'a', 'b', 'c'}}}, 0},
      {"format 10 frame, eight digits", 10, Frame(true, 3, abc), {{0, {'a', 'b', 'c'}}}, 0},
      {"format 10 frame with no data", 10, Frame(true, 0, ""), {}, 0},
      {"format 10 frame, bytes after it not read",
       10,
       Frame(false, 3, abc) + "S1 junk",
       {{0, {'a', 'b', 'c'}}},
       0},
      {"format 10 frame, wrong sum", 10, Frame(false, 3, abc, 1), {}, -3},
      {"format 10 frame, wrong lead-in", 10, std::string("\x08\x1D", 2) + "rest", {}, -4},
      {"format 10 frame, wrong count width", 10, std::string("\x08\x1C\x2B", 3), {}, -4},
      {"format 10 frame, no zero before the count",
       10,
       std::string("\x08\x1C\x2A\x49\x08\x01", 6),
       {},
       -4},
      {"format 10 frame, no 0xFF after the count",
       10,
       std::string("\x08\x1C\x2A\x49\x08\x00\x00\x00\x00\x01\xFE", 11),
       {},
       -4},
      {"format 10 frame, tail not zero", 10, Frame(false, 3, abc).replace(14, 1, "\x01"), {}, -4},
      {"format 10 frame cut short", 10, Frame(false, 3, abc).substr(0, 12), {}, -9},
      // S-records
      {"two S1 records in a row join",
       82,
       SRecord('1', 0, k16) + SRecord('1', 0x10, k16b) + kS9,
       {{0, Counting(32)}},
       0},
      {"a gap gives two records",
       82,
       SRecord('1', 0, k16) + SRecord('1', 0x20, k16b) + kS9,
       {{0, k16}, {0x20, k16b}},
       0},
      {"S2 above 64 KiB",
       87,
       SRecord('2', 0x123456, k16) + "S804000000FB\r\n",
       {{0x123456, k16}},
       0},
      {"S3, S0 and S5 passed over",
       95,
       SRecord('0', 0, {'h', 'd', 'r'}) + SRecord('3', 0x80000000, k16) + SRecord('5', 1, {}) +
           "S70500000000FA\r\n",
       {{0x80000000, k16}},
       0},
      {"S4 and S6 ignored, text between records skipped",
       82,
       "; comment\r\nS4 whatever\r\nS6xx\r\n" + SRecord('1', 0x40, k16) + "trailing words\r\n" +
           kS9,
       {{0x40, k16}},
       0},
      {"S0 with a count of 0 reads nothing more",
       82,
       "S000\r\n" + SRecord('1', 0, k16) + kS9,
       {{0, k16}},
       0},
      {"the rest of S9 is not tested", 82, SRecord('1', 0, k16) + "S9zz", {{0, k16}}, 0},
      {"lower-case digits", 82, lower, {{0x1A2B, Counting(4, 0xAB)}}, 0},
      {"nulls skipped, bit 7 cleared", 82, nulls + kS9, {{0x100, Counting(3, 0xC0)}}, 0},
      {"S1 wrong checksum", 82, SRecord('1', 0, k16, 1) + kS9, {}, -3},
      {"S0 wrong checksum", 82, SRecord('0', 0, {'h'}, 1) + kS9, {}, -3},
      {"no S7, S8 or S9", 82, SRecord('1', 0, k16), {}, -9},
      {"G inside a record", 82, "S1130000G0" + std::string(30, '0') + "\r\n" + kS9, {}, -5},
      {"S1 count below its address and checksum", 82, "S1020000FD\r\n" + kS9, {}, -4},
      {"S3 count below its address and checksum", 95, "S30400000000FB\r\n" + kS9, {}, -4},
      {"S3 data running past FFFFFFFF", 95, SRecord('3', 0xFFFFFFFE, Counting(4)) + kS9, {}, -4},
      {"S3 data ending at FFFFFFFF",
       95,
       SRecord('3', 0xFFFFFFFC, Counting(4)) + kS9,
       {{0xFFFFFFFC, Counting(4)}},
       0},
      // Intel hex
      {"Intel data records join",
       83,
       IntelRecord(0, 0, k16) + IntelRecord(0, 0x10, k16b) + kIntelEnd,
       {{0, Counting(32)}},
       0},
      {"type 2 places data at value x 16 plus the offset",
       88,
       IntelRecord(2, 0, {0x20, 0x00}) + IntelRecord(0, 0x0010, k16) + kIntelEnd,
       {{0x20010, k16}},
       0},
      {"type 4 places data at value x 65536",
       99,
       IntelRecord(4, 0, {0x12, 0x34}) + IntelRecord(0, 0x5678, k16) + kIntelEnd,
       {{0x12345678, k16}},
       0},
      {"segment and linear parts add up",
       99,
       IntelRecord(4, 0, {0x00, 0x01}) + IntelRecord(2, 0, {0x10, 0x00}) + IntelRecord(0, 0, k16) +
           kIntelEnd,
       {{0x20000, k16}},
       0},
      {"the offset carries into the upper bits",
       83,
       IntelRecord(0, 0xFFFF, {1, 2}) + kIntelEnd,
       {{0xFFFF, {1, 2}}},
       0},
      {"other record types skipped",
       99,
       IntelRecord(3, 0, {1, 2, 3, 4}) + IntelRecord(5, 0, {1, 2, 3, 4}, 9) +
           IntelRecord(0, 0, k16) + kIntelEnd,
       {{0, k16}},
       0},
      {"end record checksum not tested", 83, IntelRecord(0, 0, k16) + ":00000001zz", {{0, k16}}, 0},
      {"end record with a count of 1", 83, IntelRecord(0, 0, k16) + ":01000001FE\r\n", {}, -4},
      {"type 2 with a non-zero offset", 83, IntelRecord(2, 1, {0x10, 0}) + kIntelEnd, {}, -4},
      {"Intel wrong checksum", 83, IntelRecord(0, 0, k16, 1) + kIntelEnd, {}, -3},
      {"Intel without an end record", 83, IntelRecord(0, 0, k16), {}, -9},
      {"Intel data past FFFFFFFF",
       99,
       IntelRecord(4, 0, {0xFF, 0xFF}) + IntelRecord(0, 0xFFF1, k16) + kIntelEnd,
       {},
       -4},
      {"Intel data ending at FFFFFFFF",
       99,
       IntelRecord(4, 0, {0xFF, 0xFF}) + IntelRecord(0, 0xFFF0, k16) + kIntelEnd,
       {{0xFFFFFFF0, k16}},
       0},
      {"Intel digit that is not hex",
       83,
       ":10000000" + std::string(31, '0') + "Q\r\n" + kIntelEnd,
       {},
       -5},
      {"the same address again sends the record",
       83,
       IntelRecord(0, 0, ffAt0) + IntelRecord(0, 0, ffAt0) + kIntelEnd,
       {{0, ffAt0}, {0, ffAt0}},
       0},
  };
}

StreamReading Convert(int format, const std::string& file, std::size_t piece) {
  LoadConverter c;
  EXPECT_TRUE(StartConversion(c, format));
  int status = kConvertOk;
  std::size_t at = 0;
  const auto* bytes = reinterpret_cast<const uint8_t*>(file.data());
  while (status == kConvertOk && !c.dataEnded && at < file.size()) {
    const std::size_t n = std::min(piece, file.size() - at);
    status = FeedConversion(c, {bytes + at, n});
    at += n;
  }
  if (status == kConvertOk && !c.dataEnded) status = EndConversionAtEndOfFile(c);
  FinishStream(c, status);
  StreamReading r = ReadRecordStream(c.gatherer.out);
  EXPECT_EQ(r.fault, "");
  EXPECT_EQ(r.status, status);
  return r;
}

void ExpectCase(const StreamCase& c, const StreamReading& r) {
  EXPECT_EQ(r.status, c.status);
  ASSERT_EQ(r.records.size(), c.records.size());
  for (std::size_t i = 0; i < r.records.size(); ++i) {
    EXPECT_EQ(r.records[i].address, c.records[i].address) << "record " << i;
    EXPECT_EQ(r.records[i].data, c.records[i].data) << "record " << i;
  }
}

}  // namespace

TEST(LoadConverter, EveryCaseGivesItsStreamWholeAndByteByByte) {
  for (const StreamCase& c : Cases()) {
    SCOPED_TRACE(c.what);
    ExpectCase(c, Convert(c.format, c.file, c.file.size() + 1));
    ExpectCase(c, Convert(c.format, c.file, 1));
    ExpectCase(c, Convert(c.format, c.file, 7));
  }
}

TEST(LoadConverter, EveryCaseGivesTheSameStreamSplitAtAnyPoint) {
  for (const StreamCase& c : Cases()) {
    if (c.file.size() > 600) continue;
    SCOPED_TRACE(c.what);
    const auto* bytes = reinterpret_cast<const uint8_t*>(c.file.data());
    for (std::size_t split = 0; split <= c.file.size(); ++split) {
      LoadConverter conv;
      ASSERT_TRUE(StartConversion(conv, c.format));
      int status = FeedConversion(conv, {bytes, split});
      if (status == kConvertOk)
        status = FeedConversion(conv, {bytes + split, c.file.size() - split});
      if (status == kConvertOk && !conv.dataEnded) status = EndConversionAtEndOfFile(conv);
      FinishStream(conv, status);
      SCOPED_TRACE(split);
      ExpectCase(c, ReadRecordStream(conv.gatherer.out));
    }
  }
}

TEST(LoadConverter, TheStreamIsEncodedByteForByte) {
  // One S1 record of two bytes at 0x1234: 82, 0002, 00001234, data, check; then 8F and the
  // trailer with status 0.
  const std::string file = SRecord('1', 0x1234, {0xA5, 0x5A}) + kS9;
  LoadConverter c;
  ASSERT_TRUE(StartConversion(c, 82));
  ASSERT_EQ(FeedConversion(c, {reinterpret_cast<const uint8_t*>(file.data()), file.size()}), 0);
  FinishStream(c, 0);
  // 0x82 + 0x02 + 0x12 + 0x34 + 0xA5 + 0x5A = 0x1C9: check 0x10000 - 0x1C9 = 0xFE37.
  // Trailer: 0x90 + 0x02 + 0 = 0x92: check 0xFF6E.
  const std::vector<uint8_t> expected{0x81, 0x82, 0x00, 0x02, 0x00, 0x00, 0x12, 0x34, 0xA5, 0x5A,
                                      0xFE, 0x37, 0x8F, 0x90, 0x00, 0x02, 0x00, 0x00, 0xFF, 0x6E};
  EXPECT_EQ(c.gatherer.out, expected);
}

TEST(LoadConverter, AFailedTrailerCarriesTheStatusByteAsSentInItsCheck) {
  const struct {
    int status;
    std::vector<uint8_t> trailer;
  } cases[] = {
      // 0x90 + 0x02 + 0xFD = 0x18F: check 0xFE71.
      {-3, {0x90, 0x00, 0x02, 0xFD, 0x00, 0xFE, 0x71}},
      // 0x90 + 0x02 + 0xF2 = 0x184: check 0xFE7C.
      {-14, {0x90, 0x00, 0x02, 0xF2, 0x00, 0xFE, 0x7C}},
      // 0x90 + 0x02 + 0xE8 = 0x17A: check 0xFE86.
      {-24, {0x90, 0x00, 0x02, 0xE8, 0x00, 0xFE, 0x86}},
  };
  for (const auto& c : cases) {
    LoadConverter conv;
    ASSERT_TRUE(StartConversion(conv, 16));
    const uint8_t data[3] = {1, 2, 3};
    ASSERT_EQ(FeedConversion(conv, data), 0);
    FinishStream(conv, c.status);
    // The gathered record and the end-of-data byte are left out.
    std::vector<uint8_t> expected{0x81};
    expected.insert(expected.end(), c.trailer.begin(), c.trailer.end());
    EXPECT_EQ(conv.gatherer.out, expected) << c.status;
  }
}

TEST(LoadConverter, AContiguousImageTakesTheFramingMinimum) {
  // n data bytes: 0x81, ceil(n / 1024) records of 9 bytes' framing, 0x8F and the trailer.
  for (std::size_t n : {1u, 1023u, 1024u, 1025u, 2048u, 5000u, 65536u}) {
    SCOPED_TRACE(n);
    const std::vector<uint8_t> image = Counting(n, 3);
    std::string hex;
    for (std::size_t at = 0; at < n; at += 32) {
      const std::size_t k = std::min<std::size_t>(32, n - at);
      if (at % 0x10000 == 0)
        hex += IntelRecord(4, 0, {static_cast<uint8_t>(at >> 24), static_cast<uint8_t>(at >> 16)});
      hex += IntelRecord(
          0, at & 0xFFFF,
          {image.begin() + static_cast<long>(at), image.begin() + static_cast<long>(at + k)});
    }
    hex += kIntelEnd;
    for (const auto& [format, file] : {std::pair{16, Bytes(image)}, std::pair{99, hex}}) {
      LoadConverter c;
      ASSERT_TRUE(StartConversion(c, format));
      ASSERT_EQ(FeedConversion(c, {reinterpret_cast<const uint8_t*>(file.data()), file.size()}), 0);
      ASSERT_EQ(EndConversionAtEndOfFile(c), 0);
      FinishStream(c, 0);
      EXPECT_EQ(c.gatherer.out.size(), n + 9 * ((n + 1023) / 1024) + 9);
      const StreamReading r = ReadRecordStream(c.gatherer.out);
      ASSERT_EQ(r.fault, "");
      for (std::size_t i = 0; i + 1 < r.records.size(); ++i)
        EXPECT_EQ(r.records[i].data.size(), 1024u);
    }
  }
}

TEST(LoadConverter, OnlyTheHighSpeedFormatsStart) {
  for (int format = 0; format < 100; ++format) {
    LoadConverter c;
    const bool started = StartConversion(c, format);
    EXPECT_EQ(started, format == 10 || format == 16 || format == 82 || format == 83 ||
                           format == 87 || format == 88 || format == 95 || format == 99)
        << format;
  }
}
