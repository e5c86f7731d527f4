// devbuild SOURCE.txt OUTPUT.DEV [CUSTOM.CUS]: writes a device file from a catalogue text
// source (format in data/devices/README.md), with the custom section when a custom name file
// is given, exactly as the device list update lays it out.
#include <array>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "catalogue/catalogue_text.h"
#include "catalogue/custom_names.h"
#include "catalogue/device_record.h"

namespace {

constexpr int kMaxSections = 99;

struct Builder {
  std::vector<uint8_t> bytes;
  std::string lastCode;  // a section header's code field keeps the previous record's
  int sections = 0;
  int devices = 0;

  RecordBytes Next() {
    bytes.resize(bytes.size() + kDeviceRecordSize);
    return RecordBytes(bytes.data() + bytes.size() - kDeviceRecordSize, kDeviceRecordSize);
  }
  void Version(const std::string& text) { EncodeVersionHeader(text, Next()); }
  void Section(const std::string& name, const std::string& code) {
    EncodeSectionHeader(name, code, Next());
    ++sections;
  }
  void Device(const std::string& name, const std::string& code) {
    EncodeDeviceEntry(name, code, Next());
    lastCode = code;
    ++devices;
  }
};

bool Fail(const std::string& file, int line, const std::string& why) {
  std::cerr << file << ":" << line << ": " << why << "\n";
  return false;
}

bool ReadCustomFile(const std::string& path, Builder& out) {
  std::ifstream in(path);
  if (!in) return Fail(path, 0, "cannot open");
  std::string line;
  bool headerWritten = false;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (NormaliseCustomLine(line).empty()) continue;
    if (!headerWritten) {
      out.Section(std::string(kCustomSectionName), std::string(kCustomSectionName));
      headerWritten = true;
    }
    if (const auto entry = ParseCustomLine(line)) {
      out.Device(entry->customName, std::string(kCustomSectionName));
    }
  }
  return true;
}

bool ReadSource(const std::string& path, Builder& out, bool& versionWritten) {
  std::ifstream in(path);
  if (!in) return Fail(path, 0, "cannot open");
  std::string line;
  bool inSection = false;
  for (int number = 1; std::getline(in, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string text = TrimBlanksAndTabs(line);
    if (text.empty() || text.front() == '#') continue;
    if (StartsWith(text, "version:")) {
      if (versionWritten) return Fail(path, number, "second version line");
      out.Version(TrimBlanksAndTabs(text.substr(8)));
      versionWritten = true;
      continue;
    }
    if (!versionWritten) return Fail(path, number, "the version line must come first");
    if (StartsWith(text, "manufacturer:")) {
      if (out.sections == kMaxSections) return Fail(path, number, "more than 99 sections");
      const std::string name = SectionNameOf(TrimBlanksAndTabs(text.substr(13)));
      if (name.empty()) return Fail(path, number, "manufacturer without a name");
      out.Section(name, out.lastCode);
      inSection = true;
      continue;
    }
    if (!inSection) return Fail(path, number, "device before the first manufacturer");
    const auto split = text.find_last_of(" \t");
    if (split == std::string::npos) return Fail(path, number, "device line without a code");
    const std::string code = text.substr(split + 1);
    if (!IsFamilyPinoutCode(code)) return Fail(path, number, "bad family/pinout code " + code);
    out.Device(StoredDeviceName(UpperCase(TrimBlanksAndTabs(text.substr(0, split)))), code);
  }
  if (!versionWritten) return Fail(path, 0, "no version line");
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || argc > 4) {
    std::cerr << "usage: devbuild SOURCE.txt OUTPUT.DEV [CUSTOM.CUS]\n";
    return 2;
  }
  // The version header is the first record, so the source is read first into its own
  // builder and the custom section is spliced in right after record 1.
  Builder source;
  bool versionWritten = false;
  if (!ReadSource(argv[1], source, versionWritten)) return 1;
  Builder file;
  file.bytes.assign(source.bytes.begin(), source.bytes.begin() + kDeviceRecordSize);
  if (argc == 4 && !ReadCustomFile(argv[3], file)) return 1;
  if (file.sections + source.sections > kMaxSections) {
    std::cerr << argv[1] << ": more than 99 sections with the custom section\n";
    return 1;
  }
  file.bytes.insert(file.bytes.end(), source.bytes.begin() + kDeviceRecordSize, source.bytes.end());
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(file.bytes.data()),
            static_cast<std::streamsize>(file.bytes.size()));
  if (!out) {
    std::cerr << argv[2] << ": cannot write\n";
    return 1;
  }
  return 0;
}
