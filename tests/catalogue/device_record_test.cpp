// The 40-byte device record, byte by byte, and decoding of damaged fields.
#include "catalogue/device_record.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

using Bytes = std::array<uint8_t, kDeviceRecordSize>;

// Copies the bytes as they are, zeros included, so that padding can be compared; offset plus size
// must stay within the 40 bytes.
std::string Text(const Bytes& b, std::size_t offset, std::size_t size) {
  return std::string(b.begin() + static_cast<long>(offset),
                     b.begin() + static_cast<long>(offset + size));
}

TEST(DeviceRecord, DeviceEntryLayout) {
  Bytes b{};
  // Filled with 0xAA first, so a byte the encoder fails to write shows up.
  b.fill(0xAA);
  EncodeDeviceEntry("AM27C256", "0B1C", b);
  EXPECT_EQ(b[0], 0);
  EXPECT_EQ(b[1], 0);
  // The name ends in one zero at byte 10; blanks, not zeros, fill bytes 11 to 31.
  EXPECT_EQ(Text(b, 2, 9), std::string("AM27C256") + '\0');
  EXPECT_EQ(Text(b, 11, 21), std::string(21, ' '));
  EXPECT_EQ(Text(b, 32, 6), "0B1C  ");
  EXPECT_EQ(b[38], 0);
  EXPECT_EQ(b[39], 0);
}

TEST(DeviceRecord, HeadersCarryMinusOneAndTheirCodeField) {
  Bytes b{};
  EncodeVersionHeader("V3.21", b);
  EXPECT_EQ(b[0], 0xFF);
  EXPECT_EQ(b[1], 0xFF);
  EXPECT_EQ(Text(b, 32, 6), std::string(6, '\0'));
  EncodeSectionHeader("CUSTOM", "CUSTOM", b);
  EXPECT_EQ(Text(b, 32, 6), "CUSTOM");
  const DeviceRecord r = DecodeDeviceRecord(b);
  EXPECT_TRUE(IsHeaderRecord(r));
  EXPECT_EQ(r.recordName, "CUSTOM");
}

TEST(DeviceRecord, NameOfThirtyOrMoreFillsTheFieldWithoutZero) {
  Bytes b{};
  const std::string longName(35, 'X');
  // The name field is bytes 2 to 31, so 35 letters are cut to 30 and no zero fits. Decoding has to
  // stop at the field's end, or the code 123456 would run into the name.
  EncodeDeviceEntry(longName, "123456", b);
  EXPECT_EQ(Text(b, 2, 30), std::string(30, 'X'));
  const DeviceRecord r = DecodeDeviceRecord(b);
  EXPECT_EQ(r.recordName, std::string(30, 'X'));
  EXPECT_EQ(r.recordCode, "123456");
}

TEST(DeviceRecord, RoundTripsAndTrimsTheCode) {
  Bytes b{};
  EncodeDeviceEntry("PIC16C54", "12AB", b);
  const DeviceRecord r = DecodeDeviceRecord(b);
  EXPECT_EQ(r.recordFlag, 0);
  EXPECT_EQ(r.recordName, "PIC16C54");
  EXPECT_EQ(r.recordCode, "12AB");
}

TEST(DeviceRecord, AnyNonzeroFlagIsAHeader) {
  Bytes b{};
  EncodeDeviceEntry("X", "1", b);
  // Makes the flag neither 0 nor -1, so a header test that looked for -1 alone would fail here.
  b[0] = 0x01;
  EXPECT_TRUE(IsHeaderRecord(DecodeDeviceRecord(b)));
}

TEST(DeviceRecord, StoredNamesFollowTheFileRules) {
  EXPECT_EQ(SectionNameOf("Texas Instruments"), "TEXAS_INSTRUMENTS");
  // A star would act as a wildcard in a later search, so the stored name carries # instead.
  EXPECT_EQ(StoredDeviceName("27C256*"), "27C256#");
}

}  // namespace
