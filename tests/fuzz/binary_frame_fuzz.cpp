// Fuzz target: any bytes as a data file in the binary formats 10 and 16 for the high-speed load.
#include "fuzz/fuzz_converter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The top bit of the first byte picks format 16, the raw image, over format 10.
  if (size > 0 && (data[0] & 0x80)) return FuzzConverter(16, data, size);
  return FuzzConverter(10, data, size);
}
