// Fuzz target: any bytes as the programmer's RAM block, fed whole and split at two places the
// input chooses; the result must not depend on the split, and a good block is always one
// whole block whose sum matches.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "utilities/ram_block_stream.h"

namespace {

struct Fed {
  BlockStreamParser parser;
  std::size_t used = 0;
};

Fed FeedInPieces(std::string_view bytes, std::size_t first, std::size_t second) {
  Fed fed;
  std::size_t cuts[] = {std::min(first, bytes.size()), std::min(second, bytes.size()),
                        bytes.size()};
  std::size_t at = 0;
  for (std::size_t cut : cuts) {
    if (cut < at) continue;
    fed.used += FeedBlockStream(fed.parser, bytes.substr(at, cut - at));
    at = cut;
  }
  return fed;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  std::string_view bytes(reinterpret_cast<const char*>(data + 2), size - 2);
  std::size_t first = data[0] % (bytes.size() + 1);
  std::size_t second = first + data[1] % (bytes.size() + 1);
  Fed whole = FeedInPieces(bytes, bytes.size(), bytes.size());
  Fed split = FeedInPieces(bytes, first, second);
  const BlockStreamParser& a = whole.parser;
  const BlockStreamParser& b = split.parser;
  if (a.step != b.step || a.count != b.count || a.received != b.received || a.sum != b.sum ||
      a.sentSum != b.sentSum || a.data != b.data)
    std::abort();
  // Once the stream has ended nothing more is taken, however the bytes were cut.
  if (BlockStreamDone(a) && (whole.used != split.used || bytes[whole.used - 1] != '\n'))
    std::abort();
  if (BlockStreamGood(a) && (a.count != kRamBlockSize || a.sum != a.sentSum)) std::abort();
  if (a.received > a.count) std::abort();
  return 0;
}
