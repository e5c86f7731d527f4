// Fuzz target: any bytes as a data file in S-records (formats 82, 87, 95) for the high-speed load.
#include "fuzz/fuzz_converter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzConverter(95, data, size);
}
