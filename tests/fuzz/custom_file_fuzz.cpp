// Fuzz target: any text as a custom name file, translated against a small device file with
// a custom section; the first line of the input names the custom device looked up.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "catalogue/custom_names.h"
#include "catalogue/custom_translation.h"
#include "catalogue/device_pattern.h"
#include "catalogue/device_record.h"
#include "fuzz/fuzz_catalogue.h"

namespace {

std::vector<uint8_t> DeviceFile() {
  std::vector<uint8_t> bytes;
  auto next = [&bytes] {
    bytes.resize(bytes.size() + kDeviceRecordSize);
    return RecordBytes(bytes.data() + bytes.size() - kDeviceRecordSize, kDeviceRecordSize);
  };
  EncodeVersionHeader("FUZZ", next());
  EncodeSectionHeader("CUSTOM", "CUSTOM", next());
  EncodeDeviceEntry("A", "CUSTOM", next());
  EncodeSectionHeader("AMD", "CUSTOM", next());
  EncodeDeviceEntry("AM27C256", "152028", next());
  EncodeDeviceEntry("A", "1234", next());
  return bytes;
}

FuzzCatalogue& Catalogue() {
  static FuzzCatalogue catalogue;
  static const bool written = [] {
    const std::vector<uint8_t> bytes = DeviceFile();
    catalogue.Write("OMNIX.DEV", bytes.data(), bytes.size());
    return true;
  }();
  (void)written;
  return catalogue;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzCatalogue& catalogue = Catalogue();
  catalogue.Write("OMNIX.CUS", data, size);
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::string firstLine = text.substr(0, text.find('\n'));

  TestSession test;
  catalogue.Reset(test);
  Session& session = test.session;
  if (LoadDeviceFile(session, false) != 0) __builtin_trap();
  session.options.deviceName = "CUSTOM " + NormaliseCustomLine(firstLine);
  const std::string result = TranslateCustomName(session);
  if (!result.empty() && result != session.options.deviceName && result.rfind("F/P ", 0) != 0 &&
      result.find(' ') == std::string::npos) {
    __builtin_trap();  // a translation is a device spelled with a space, or a code
  }

  // The same lines as patterns and as family/pinout texts.
  size_t start = 0;
  while (start <= text.size()) {
    const size_t end = std::min(text.find('\n', start), text.size());
    const std::string line = text.substr(start, end - start);
    (void)ParseCustomLine(line);
    (void)ReadFamilyPinoutText(line);
    (void)MatchPattern(CompilePattern(line), firstLine);
    start = end + 1;
  }
  return 0;
}
