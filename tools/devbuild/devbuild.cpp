// devbuild SOURCE.txt OUTPUT.DEV [CUSTOM.CUS]: writes a device file from a catalogue text
// source (format in data/devices/README.md), with the custom section when a custom name file
// is given, through the device list update's own record writer, so the bytes are the ones an
// update from a programmer listing the same devices writes.
#include <array>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "catalogue/catalogue_text.h"
#include "catalogue/device_list_writer.h"
#include "catalogue/device_record.h"

namespace {

constexpr int kMaxSections = 99;

// What the source lists, in its order: sections (code empty) and their devices.
struct SourceEntry {
  bool section = false;
  std::string name;  // as stored
  std::string code;
};

struct Source {
  std::string version;
  bool versionSeen = false;
  std::vector<SourceEntry> entries;
  int sections = 0;
};

bool Fail(const std::string& file, int line, const std::string& why) {
  std::cerr << file << ":" << line << ": " << why << "\n";
  return false;
}

// The custom name file goes through the same line rules as the device list update's.
bool WriteCustomFile(const std::string& path, DeviceListWriter& out) {
  std::ifstream in(path);
  if (!in) return Fail(path, 0, "cannot open");
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    WriteCustomLine(out, line);
  }
  return true;
}

bool ReadSource(const std::string& path, Source& out) {
  std::ifstream in(path);
  if (!in) return Fail(path, 0, "cannot open");
  std::string line;
  bool inSection = false;
  for (int number = 1; std::getline(in, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string text = TrimBlanksAndTabs(line);
    if (text.empty() || text.front() == '#') continue;
    if (StartsWith(text, "version:")) {
      if (out.versionSeen) return Fail(path, number, "second version line");
      out.version = TrimBlanksAndTabs(text.substr(8));
      out.versionSeen = true;
      continue;
    }
    if (!out.versionSeen) return Fail(path, number, "the version line must come first");
    if (StartsWith(text, "manufacturer:")) {
      if (out.sections == kMaxSections) return Fail(path, number, "more than 99 sections");
      const std::string name = SectionNameOf(TrimBlanksAndTabs(text.substr(13)));
      if (name.empty()) return Fail(path, number, "manufacturer without a name");
      out.entries.push_back({true, name, ""});
      ++out.sections;
      inSection = true;
      continue;
    }
    if (!inSection) return Fail(path, number, "device before the first manufacturer");
    const auto split = text.find_last_of(" \t");
    if (split == std::string::npos) return Fail(path, number, "device line without a code");
    const std::string code = text.substr(split + 1);
    if (!IsFamilyPinoutCode(code)) return Fail(path, number, "bad family/pinout code " + code);
    out.entries.push_back(
        {false, StoredDeviceName(UpperCase(TrimBlanksAndTabs(text.substr(0, split)))), code});
  }
  if (!out.versionSeen) return Fail(path, 0, "no version line");
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || argc > 4) {
    std::cerr << "usage: devbuild SOURCE.txt OUTPUT.DEV [CUSTOM.CUS]\n";
    return 2;
  }
  Source source;
  if (!ReadSource(argv[1], source)) return 1;
  DeviceListWriter file;
  WriteVersionRecord(file, source.version);
  if (argc == 4 && !WriteCustomFile(argv[3], file)) return 1;
  if (file.customHeaderWritten && source.sections == kMaxSections) {
    std::cerr << argv[1] << ": more than 99 sections with the custom section\n";
    return 1;
  }
  for (const SourceEntry& entry : source.entries) {
    if (entry.section) {
      WriteSectionRecord(file, entry.name);
    } else {
      WriteDeviceRecord(file, entry.name, entry.code);
    }
  }
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(file.written.data()),
            static_cast<std::streamsize>(file.written.size()));
  if (!out) {
    std::cerr << argv[2] << ": cannot write\n";
    return 1;
  }
  return 0;
}
