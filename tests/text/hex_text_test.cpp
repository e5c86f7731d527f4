#include "text/hex_text.h"

#include <gtest/gtest.h>

namespace {

TEST(HexText, HexValueKeepsSixteenBitValuesPositive) {
  struct Case {
    const char* text;
    int32_t value;
  };
  const Case cases[] = {
      {"FFFF", 65535},          {"00008000", 32768},     {"FFFFFFFF", -1},
      {"7FFFFFFF", 2147483647}, {"80000000", INT32_MIN}, {"8000", 32768},
      {"1a2B", 0x1A2B},         {"000000", 0},           {"", 0},
      {"12G4", 0x12},           {"  FF", 255},           {"00FFFFFFFF", -1},
      {"10000", 65536},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(HexValue(c.text), c.value);
  }
}

TEST(HexText, ByteHexAndHexText) {
  EXPECT_EQ(ByteHex(0), "00");
  EXPECT_EQ(ByteHex(10), "0A");
  EXPECT_EQ(ByteHex(255), "FF");
  EXPECT_EQ(ByteHex(0x1AB), "AB");
  EXPECT_EQ(HexText(0xFFFFFFFF, 8), "FFFFFFFF");
  EXPECT_EQ(HexText(0x1F, 6), "00001F");
  EXPECT_EQ(HexText(0x123456, 2), "123456");
}

TEST(HexText, IsHexTextHonoursTheCheckFlag) {
  EXPECT_TRUE(IsHexText("09afAF"));
  EXPECT_FALSE(IsHexText(""));
  EXPECT_FALSE(IsHexText("12 4"));
  EXPECT_FALSE(IsHexText("G"));
  EXPECT_TRUE(IsHexText("", false));
  EXPECT_TRUE(IsHexText("xyz", false));
}

}  // namespace
