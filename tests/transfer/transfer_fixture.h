// A transfer against the emulator engine on the fake clock, with drive T: a scratch
// directory: the files the program writes and reads are looked at there, and every text the
// screen showed (or that waits for the main loop) can be asked for.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "files/file_access.h"
#include "link/serial_kit.h"
#include "operations/process_fixture.h"
#include "platform/file_names.h"
#include "support/screen_dump.h"

struct TransferFixture {
  explicit TransferFixture(int type = 5, std::vector<emu::FailRule> failures = {})
      : f(type, std::move(failures)) {
    char pattern[] = "/tmp/chipmate-xfer-XXXXXX";
    if (mkdtemp(pattern) != nullptr) dir = pattern;
    f.session.files.drives = ParseDriveMap("t=" + dir);
    // The kit paces the programmer port, as the program's contact sets it up.
    KitFlowControlOn(f.session.link, 1, 20, 80, 17, 19);
    f.session.options.sumcheckPopup = kFalse;
    f.session.run.currentTaskName = "OLD TASK";
    f.console.onPresent = [this](const CellScreen& s) {
      for (const std::string& row : ScreenText(s)) shown += row + "\n";
    };
  }
  ~TransferFixture() {
    CloseAllFiles(f.session);
    std::filesystem::remove_all(dir);
  }
  TransferFixture(const TransferFixture&) = delete;
  TransferFixture& operator=(const TransferFixture&) = delete;

  bool Saw(const std::string& text) const {
    return shown.find(text) != std::string::npos ||
           f.session.run.pendingMessage.find(text) != std::string::npos;
  }
  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(dir + "/" + name, std::ios::binary) << bytes;
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(dir + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Names in the scratch directory (a temporary replacement left behind would show here).
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
      names.push_back(e.path().filename().string());
    }
    return names;
  }
  // Random bytes in the emulator's RAM, including the XON and XOFF codes.
  void FillRam(uint32_t seed) {
    std::mt19937 random(seed);
    for (uint8_t& b : f.peer.engine.ram) b = static_cast<uint8_t>(random());
    f.peer.engine.ram[5] = 0x11;
    f.peer.engine.ram[6] = 0x13;
  }
  std::string Ram(std::size_t from, std::size_t count) const {
    return std::string(f.peer.engine.ram.begin() + static_cast<long>(from),
                       f.peer.engine.ram.begin() + static_cast<long>(from + count));
  }

  ProcessFixture f;
  std::string dir;
  std::string shown;
};
