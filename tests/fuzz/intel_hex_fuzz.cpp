// Fuzz target: any bytes as a data file in Intel hex (formats 83, 88, 99) for the high-speed load.
#include "fuzz/fuzz_converter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzConverter(83, data, size);
}
