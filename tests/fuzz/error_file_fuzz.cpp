// Fuzz target: any bytes as CM.ERR; every entry read must fit the table's limits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "link/error_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  ErrorTable table{};
  ErrorSectionResult result = ParseErrorSection(text, "Omnix", table);
  if (!result.headerFound && result.parsedLines != 0) std::abort();
  for (const ErrorTableEntry& e : table) {
    if (e.text.size() > kErrorTextWidth || e.category < 0 || e.category > 15 || e.helpItem < 0)
      std::abort();
    ErrorMessage m = ProgrammerErrorMessage(table, e.category);
    if (m.text.empty()) std::abort();
  }
  return 0;
}
