// Catalogue benchmark: a device file of 99 sections x 2,000 devices; one device looked up
// (reading only its own section) and wildcard listings paged through to their end.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "catalogue/device_file.h"
#include "catalogue/device_queries.h"
#include "catalogue/device_record.h"
#include "shell/startup_tables.h"
#include "support/test_session.h"

namespace {

constexpr int kSections = 99;
constexpr int kDevicesPerSection = 2000;

std::string SectionName(int s) {
  return "MAKER" + std::to_string(100 + s);
}
std::string DeviceName(int s, int d) {
  return "P" + std::to_string(s) + "C" + std::to_string(d);
}

std::vector<uint8_t> BuildFile() {
  std::vector<uint8_t> bytes;
  bytes.reserve((1 + kSections * (kDevicesPerSection + 1)) * kDeviceRecordSize);
  auto next = [&bytes] {
    bytes.resize(bytes.size() + kDeviceRecordSize);
    return RecordBytes(bytes.data() + bytes.size() - kDeviceRecordSize, kDeviceRecordSize);
  };
  EncodeVersionHeader("BENCH V1", next());
  for (int s = 1; s <= kSections; ++s) {
    EncodeSectionHeader(SectionName(s), "", next());
    for (int d = 1; d <= kDevicesPerSection; ++d)
      EncodeDeviceEntry(DeviceName(s, d), "1A2B3C", next());
  }
  return bytes;
}

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

template <typename Run>
void Measure(Session& session, const char* what, int repeats, Run run) {
  session.catalogue.bytesRead = 0;
  const auto start = std::chrono::steady_clock::now();
  std::size_t result = 0;
  for (int i = 0; i < repeats; ++i) result = run();
  const double each = Seconds(start) / repeats;
  std::printf(
      "%-52s %9.3f ms  %9llu bytes read  (%zu found)\n", what, each * 1000.0,
      static_cast<unsigned long long>(session.catalogue.bytesRead / static_cast<unsigned>(repeats)),
      result);
}

// Every page of a listing, as "< More >" fetches them.
template <typename List>
std::size_t AllPages(List list) {
  int32_t resume = 0;
  std::size_t total = 0;
  do total += list(resume);
  while (resume != 0);
  return total;
}

}  // namespace

int main() {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("chipmate-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::vector<uint8_t> bytes = BuildFile();
  {
    std::ofstream out(dir / "OMNIX.DEV", std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }
  TestSession test;
  Session& session = test.session;
  BuildStartupTables(session);
  session.options.programmerType = 5;
  std::string dos = "C:" + dir.string() + "/";
  for (char& c : dos) c = c == '/' ? '\\' : c;
  session.run.filesDirectory = dos;

  std::printf("device file: %d sections x %d devices, %zu bytes\n", kSections, kDevicesPerSection,
              bytes.size());
  Measure(session, "LoadDeviceFile (manufacturer table)", 5, [&] {
    return static_cast<std::size_t>(
        LoadDeviceFile(session, false) == 0 ? session.catalogue.manufacturerCount : 0);
  });
  Measure(session, "LookUpDevice, first device of section 50", 200, [&] {
    return LookUpDevice(session, SectionName(50) + " " + DeviceName(50, 1)).name.empty() ? 0u : 1u;
  });
  Measure(session, "LookUpDevice, last device of section 50", 200, [&] {
    return LookUpDevice(session, SectionName(50) + " " + DeviceName(50, kDevicesPerSection))
                   .name.empty()
               ? 0u
               : 1u;
  });
  Measure(session, "LookUpDevice, last device of section 99", 200, [&] {
    return LookUpDevice(session, SectionName(99) + " " + DeviceName(99, kDevicesPerSection))
                   .name.empty()
               ? 0u
               : 1u;
  });
  Measure(session, "ListSectionDevices section 50, *7*, all pages", 20, [&] {
    return AllPages([&](int32_t& resume) {
      return ListSectionDevices(session, SectionName(50), "*7*", resume).entries.size();
    });
  });
  Measure(session, "ListSectionDevices MAKER11 (10 sections), P*C1?5", 20, [&] {
    return AllPages([&](int32_t& resume) {
      return ListSectionDevices(session, "MAKER11", "P*C1?5", resume).entries.size();
    });
  });
  Measure(session, "ListAllDevices *C1999* (substring), all pages", 5, [&] {
    return AllPages(
        [&](int32_t& resume) { return ListAllDevices(session, "*C1999*", resume).size(); });
  });
  Measure(session, "ListAllDevices P?C12*5, all pages", 5, [&] {
    return AllPages(
        [&](int32_t& resume) { return ListAllDevices(session, "P?C12*5", resume).size(); });
  });
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
  return 0;
}
