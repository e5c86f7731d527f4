// The binary block reader: the count from the last four bytes before FF, the data, the sum,
// the end at LF; every case fed whole and split at every byte.
#include "utilities/ram_block_stream.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A block as the programmer sends it: the eight-digit lead-in, the data, the sum, the prompt.
std::string Stream(const std::string& data, int count, int sumAdjust = 0) {
  std::string s("\x08\x1c\x3e\x6b\x08\x00", 6);
  for (int shift = 28; shift >= 0; shift -= 4) s += static_cast<char>((count >> shift) & 15);
  s += '\xff';
  s += data;
  unsigned sum = 0;
  for (char c : data) sum += static_cast<uint8_t>(c);
  sum += static_cast<unsigned>(sumAdjust);
  s += std::string(2, '\0');
  s += static_cast<char>((sum >> 8) & 0xFF);
  s += static_cast<char>(sum & 0xFF);
  return s + ">\r\n";
}

std::string Pattern(int n) {
  std::string data;
  for (int i = 0; i < n; ++i) data += static_cast<char>(i == 0 ? 0xFF : (i * 13) & 0xFF);
  return data;
}

TEST(RamBlockStream, ReadsTheBlockHoweverItIsSplit) {
  const struct {
    const char* name;
    std::string bytes;
    bool done, good;
  } cases[] = {
      {"a block", Stream(Pattern(256), 256), true, true},
      {"a wrong sum", Stream(Pattern(256), 256, 1), true, false},
      {"a short block", Stream(Pattern(128), 128), true, false},
      {"a long block", Stream(Pattern(300), 300), true, false},
      {"no data", Stream("", 0), true, false},
      {"no line end yet", Stream(Pattern(256), 256).substr(0, 6 + 8 + 1 + 256 + 4 + 2), false,
       false},
  };
  for (const auto& c : cases) {
    for (std::size_t cut = 0; cut <= c.bytes.size(); ++cut) {
      BlockStreamParser p;
      std::size_t used = FeedBlockStream(p, std::string_view(c.bytes).substr(0, cut));
      used += FeedBlockStream(p, std::string_view(c.bytes).substr(cut));
      ASSERT_EQ(BlockStreamDone(p), c.done) << c.name << " cut at " << cut;
      ASSERT_EQ(BlockStreamGood(p), c.good) << c.name << " cut at " << cut;
      EXPECT_EQ(used, c.bytes.size());
      if (c.good) {
        EXPECT_EQ(std::string(p.data.begin(), p.data.end()), Pattern(256));
      }
    }
  }
}

TEST(RamBlockStream, TakesNothingAfterTheLineEnd) {
  BlockStreamParser p;
  std::string bytes = Stream(Pattern(256), 256) + "U>\r\n";
  EXPECT_EQ(FeedBlockStream(p, bytes), bytes.size() - 4);
  EXPECT_TRUE(BlockStreamGood(p));
  EXPECT_EQ(FeedBlockStream(p, "more"), 0u);
}

}  // namespace
