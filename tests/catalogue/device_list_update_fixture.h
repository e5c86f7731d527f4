// A device list update against a scripted programmer: the catalogue fixture's files directory,
// a current directory of its own, the programmer port on a scripted peer that answers the
// contact probe, and a record of every screen row the update showed.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "catalogue/catalogue_fixture.h"
#include "catalogue/device_list_update.h"
#include "link/serial_ports.h"
#include "support/fake_serial_device.h"
#include "support/screen_dump.h"

inline std::vector<uint8_t> FileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The version the scripted programmer reports; the real inquiry is tested with the set-up.
inline int ReportVersion(Session& session) {
  session.operations.programmerVersion = "OMNIX V4.20";
  return 0;
}

// Six 0 bytes: the code field of the version header, kept by the first section header when
// there is no custom section.
inline const std::string kZeroCode(6, '\0');

class UpdateFixture : public CatalogueFixture {
 public:
  UpdateFixture() {
    currentDirectory_ = Directory().string() + "-cwd";
    std::filesystem::create_directories(currentDirectory_);
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(currentDirectory_);
    peer.Attach(session.link);
    InitSerialPorts(session);
    session.run.errorFileStatus = -1;  // the error file counts as loaded
    session.capabilities.deviceListWidth = 8;
    peer.Reply("U\r", ">\r\n");
    console.onPresent = [this](const CellScreen& screen) {
      for (const std::string& row : ScreenText(screen)) rowsSeen.insert(row);
    };
  }
  ~UpdateFixture() {
    ShutDownSerialPorts(session);  // the ports go before the peer they talk to
    std::filesystem::current_path(previous_);
    std::error_code ignored;
    std::filesystem::remove_all(currentDirectory_, ignored);
  }
  UpdateFixture(const UpdateFixture&) = delete;
  UpdateFixture& operator=(const UpdateFixture&) = delete;

  // Answers "40]" with the reply; boxes close when the console runs dry.
  void Run(const std::string& reply, ConfigurationInquiry inquiry = ReportVersion) {
    peer.Reply("40]\r", reply);
    UpdateDeviceList(session, inquiry);
  }
  std::vector<uint8_t> DeviceFile() const { return FileBytes(Directory() / "OMNIX.DEV"); }
  std::vector<uint8_t> CurrentDirectoryFile() const {
    return FileBytes(currentDirectory_ / "OMNIX.DEV");
  }
  bool Saw(const std::string& text) const {
    for (const std::string& row : rowsSeen) {
      if (row.find(text) != std::string::npos) return true;
    }
    return false;
  }
  // Names in both directories other than the files the test installed.
  std::vector<std::string> Leftovers() const {
    std::vector<std::string> names;
    for (const auto& dir : {Directory(), currentDirectory_}) {
      for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name != "OMNIX.DEV" && name != "OMNIX.CUS") names.push_back(name);
      }
    }
    return names;
  }
  const std::filesystem::path& CurrentDirectory() const { return currentDirectory_; }

  FakeSerialPeer peer{&clock};
  std::set<std::string> rowsSeen;

 private:
  std::filesystem::path currentDirectory_;
  std::filesystem::path previous_;
};

// Record by record, each difference shown with its record number and both texts.
inline void ExpectSameRecords(const std::vector<uint8_t>& actual,
                              const std::vector<uint8_t>& expected) {
  auto describe = [](const std::vector<uint8_t>& bytes, std::size_t record) {
    std::string text;
    for (std::size_t i = record * kDeviceRecordSize; i < (record + 1) * kDeviceRecordSize; ++i) {
      const uint8_t b = bytes[i];
      text +=
          b >= 32 && b < 127 ? std::string(1, static_cast<char>(b)) : "<" + std::to_string(b) + ">";
    }
    return text;
  };
  EXPECT_EQ(actual.size() % kDeviceRecordSize, 0u);
  const std::size_t records = std::min(actual.size(), expected.size()) / kDeviceRecordSize;
  for (std::size_t r = 0; r < records; ++r) {
    const auto first = static_cast<std::ptrdiff_t>(r * kDeviceRecordSize);
    const bool same =
        std::equal(actual.begin() + first,
                   actual.begin() + first + static_cast<std::ptrdiff_t>(kDeviceRecordSize),
                   expected.begin() + first);
    EXPECT_TRUE(same) << "record " << r + 1 << "\n   written: " << describe(actual, r)
                      << "\n  expected: " << describe(expected, r);
  }
  EXPECT_EQ(actual.size() / kDeviceRecordSize, expected.size() / kDeviceRecordSize)
      << "records written vs expected";
}
