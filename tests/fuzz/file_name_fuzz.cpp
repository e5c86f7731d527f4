// Fuzz target: any text as a DOS file name, with or without a required extension and
// wildcards. A name accepted once is accepted again as normalised, and normalising it again
// changes nothing; an accepted name holds no control character, no "/" and no capital letter,
// and ends with the required extension.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "screen/file_name_check.h"
#include "support/test_session.h"

namespace {

constexpr std::array<std::string_view, 4> kExtensions{"", ".tsk", ".log", ".HEX"};

bool IsControl(char c) {
  return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string_view extension = kExtensions[data[0] & 3];
  const bool wildcards = (data[0] & 4) != 0;
  std::string name(reinterpret_cast<const char*>(data + 1), size - 1);
  TestSession t;
  if (!ValidateFileName(t.session, name, extension, wildcards, false)) return 0;
  for (char c : name) {
    if (IsControl(c) || c == '/' || (c >= 'A' && c <= 'Z')) std::abort();
  }
  std::string lowerExtension(extension);
  for (char& c : lowerExtension) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  if (!name.ends_with(lowerExtension)) std::abort();
  std::string again = name;
  if (!ValidateFileName(t.session, again, extension, wildcards, false)) std::abort();
  if (again != name) std::abort();
  // A name accepted without wildcards is accepted with them too.
  if (!wildcards) {
    std::string wild = name;
    if (!ValidateFileName(t.session, wild, extension, true, false) || wild != name) std::abort();
  }
  return 0;
}
