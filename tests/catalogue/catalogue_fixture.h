// Device file images built record by record, installed as the files of a test session's
// programmer type (OMNIX, type 5).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "catalogue/device_file.h"
#include "catalogue/device_record.h"
#include "session/session.h"
#include "shell/startup_tables.h"
#include "support/fake_clock.h"
#include "support/fake_console.h"
#include "support/screen_dump.h"

// A console that can also wait for a text to appear on the presented screen before typing,
// for keys meant for a box that opens after the program has dropped the type-ahead.
class CatalogueConsole : public FakeConsole {
 public:
  using FakeConsole::FakeConsole;
  void KeysWhenShown(std::string text, std::vector<int> keys) {
    rules_.push_back({std::move(text), std::move(keys)});
  }
  void Present(const CellScreen& screen) override {
    FakeConsole::Present(screen);
    for (Rule& rule : rules_) {
      if (rule.done) continue;
      for (const std::string& row : ScreenText(screen)) {
        if (row.find(rule.text) == std::string::npos) continue;
        for (int key : rule.keys) Keys({key});
        rule.done = true;
        break;
      }
    }
  }

 private:
  struct Rule {
    std::string text;
    std::vector<int> keys;
    bool done = false;
  };
  std::vector<Rule> rules_;
};

struct DeviceFileImage {
  std::vector<uint8_t> bytes;

  DeviceFileImage& Version(const std::string& text);
  DeviceFileImage& Section(const std::string& name, const std::string& code = "");
  DeviceFileImage& Device(const std::string& name, const std::string& code);
  DeviceFileImage& CustomSection(const std::vector<std::string>& names);
  // `count` devices named prefix + number, each with code 000000 + number.
  DeviceFileImage& Devices(const std::string& prefix, int count);
};

class CatalogueFixture {
 public:
  CatalogueFixture();
  ~CatalogueFixture();
  CatalogueFixture(const CatalogueFixture&) = delete;
  CatalogueFixture& operator=(const CatalogueFixture&) = delete;

  void InstallDeviceFile(const std::vector<uint8_t>& bytes);
  void InstallCustomFile(const std::string& text);
  void RemoveDeviceFile() { std::filesystem::remove(directory_ / "OMNIX.DEV"); }
  // Installs and loads; asserts that the load succeeded.
  void Load(const DeviceFileImage& image);
  // The message last shown by the catalogue, with its help code removed.
  std::string Message() const;
  // The files directory the device and custom files are installed in.
  const std::filesystem::path& Directory() const { return directory_; }

  FakeClock clock;
  CatalogueConsole console{clock};
  Session session{clock, console};

 private:
  std::filesystem::path directory_;
};

// The catalogue most query tests use: custom section, AMD and AMIC (sharing the prefix AM),
// ATMEL, and a section of names the patterns are tested on.
DeviceFileImage StandardCatalogue();

namespace catalogue_fixture_detail {

inline RecordBytes Append(std::vector<uint8_t>& bytes) {
  bytes.resize(bytes.size() + kDeviceRecordSize);
  return RecordBytes(bytes.data() + bytes.size() - kDeviceRecordSize, kDeviceRecordSize);
}

}  // namespace catalogue_fixture_detail

inline DeviceFileImage& DeviceFileImage::Version(const std::string& text) {
  EncodeVersionHeader(text, catalogue_fixture_detail::Append(bytes));
  return *this;
}

inline DeviceFileImage& DeviceFileImage::Section(const std::string& name, const std::string& code) {
  EncodeSectionHeader(name, code, catalogue_fixture_detail::Append(bytes));
  return *this;
}

inline DeviceFileImage& DeviceFileImage::Device(const std::string& name, const std::string& code) {
  EncodeDeviceEntry(name, code, catalogue_fixture_detail::Append(bytes));
  return *this;
}

inline DeviceFileImage& DeviceFileImage::CustomSection(const std::vector<std::string>& names) {
  Section("CUSTOM", "CUSTOM");
  for (const std::string& name : names) Device(name, "CUSTOM");
  return *this;
}

inline DeviceFileImage& DeviceFileImage::Devices(const std::string& prefix, int count) {
  for (int i = 1; i <= count; ++i) Device(prefix + std::to_string(i), std::to_string(100000 + i));
  return *this;
}

// The DOS name of a host directory on drive C: (the host root), ending in a backslash.
inline std::string DosDirectory(const std::filesystem::path& directory) {
  std::string name = "C:" + directory.string() + "/";
  for (char& c : name) c = c == '/' ? '\\' : c;
  return name;
}

inline CatalogueFixture::CatalogueFixture() {
  std::random_device seed;
  directory_ = std::filesystem::temp_directory_path() /
               ("chipmate-catalogue-" + std::to_string(seed()) + std::to_string(seed()));
  std::filesystem::create_directories(directory_);
  BuildStartupTables(session);
  session.run.filesDirectory = DosDirectory(directory_);
  session.options.programmerType = 5;
}

inline CatalogueFixture::~CatalogueFixture() {
  std::error_code ignored;
  std::filesystem::remove_all(directory_, ignored);
}

inline void CatalogueFixture::InstallDeviceFile(const std::vector<uint8_t>& bytes) {
  std::ofstream out(directory_ / "OMNIX.DEV", std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

inline void CatalogueFixture::InstallCustomFile(const std::string& text) {
  std::ofstream out(directory_ / "OMNIX.CUS", std::ios::binary | std::ios::trunc);
  out << text;
}

inline void CatalogueFixture::Load(const DeviceFileImage& image) {
  InstallDeviceFile(image.bytes);
  ASSERT_EQ(LoadDeviceFile(session, false), 0) << Message();
  session.run.pendingMessage.clear();
}

inline std::string CatalogueFixture::Message() const {
  std::string text = session.run.pendingMessage;
  const auto tilde = text.find('~');
  if (tilde != std::string::npos) text.erase(tilde, 5);
  return text;
}

inline DeviceFileImage StandardCatalogue() {
  DeviceFileImage image;
  image.Version("OMNIX V4.20")
      .CustomSection({"MYPART", "MYPART2", "DEVPART", "BADREF"})
      .Section("AMD", "CUSTOM")
      .Device("AM2716", "110024")
      .Device("AM27C256", "152028")
      .Device("AM27C512", "162028")
      .Section("AMIC", "162028")
      .Device("A29040B", "391032")
      .Device("A29010", "3710")
      .Section("ATMEL", "3710")
      .Device("AT28C64B", "231028")
      .Section("PATTERNS", "231028")
      .Device("27C256", "152028")
      .Device("27C", "100028")
      .Device("AM27C256", "152028")
      .Device("27C2560", "152029")
      .Device("27C56", "152030");
  return image;
}
