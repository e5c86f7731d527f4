// Fuzz target: any bytes as a device file, loaded and then asked every kind of question.
#include <cstddef>
#include <cstdint>
#include <string>

#include "catalogue/device_queries.h"
#include "fuzz/fuzz_catalogue.h"

namespace {

FuzzCatalogue& Catalogue() {
  static FuzzCatalogue catalogue;
  return catalogue;
}

// Pages through a listing to its end, as the dialog's "< More >" does.
template <typename List>
void Page(List list) {
  int32_t resume = 0;
  for (int page = 0; page < 50; ++page) {
    list(resume);
    if (resume == 0) break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzCatalogue& catalogue = Catalogue();
  catalogue.Write("OMNIX.DEV", data, size);
  TestSession test;
  catalogue.Reset(test);
  Session& session = test.session;
  if (LoadDeviceFile(session, true) != 0) return 0;
  const int count = session.catalogue.manufacturerCount;
  if (count < 0 || count > 99) __builtin_trap();

  // Names taken from the file itself make the queries find things.
  const std::string first = count >= 1 ? session.catalogue.manufacturers[1].name : "A";
  const std::string prefix = first.substr(0, 1);
  (void)ListManufacturers(session, prefix);
  (void)ListManufacturers(session, "");
  for (int entry : {0, 1, count / 2, count, count + 1}) {
    (void)FindDeviceInSection(session, "A", true, entry);
  }
  (void)LookUpDevice(session, first + " " + first);
  Page([&](int32_t& resume) { (void)ListSectionDevices(session, prefix, "*", resume); });
  Page([&](int32_t& resume) { (void)ListSectionDevices(session, first, "*?A*", resume); });
  Page([&](int32_t& resume) { (void)ListAllDevices(session, "*", resume); });
  Page([&](int32_t& resume) { (void)ListAllDevices(session, "*2*", resume); });
  return 0;
}
