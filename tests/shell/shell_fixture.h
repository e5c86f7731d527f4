// A session in a scratch current directory, on a console that keeps every screen it was
// shown, for the start-up, menu and exit tests.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "files/file_access.h"
#include "platform/file_names.h"
#include "session/session.h"
#include "shell/command_line.h"
#include "shell/startup.h"
#include "support/fake_console.h"
#include "support/screen_dump.h"

class RecordingConsole : public FakeConsole {
 public:
  using FakeConsole::FakeConsole;
  void Present(const CellScreen& screen) override {
    FakeConsole::Present(screen);
    // Only a screen equal to the one just before it is dropped; one that comes back after a
    // different screen is stored again. Both vectors grow together, so equal indexes belong
    // together until a test clears one of them alone.
    if (shown.empty() || !(shown.back().cells == screen.cells)) {
      shown.push_back(screen);
      helpAtPresent.push_back(watchHelp != nullptr ? *watchHelp : 0);
    }
  }
  // True when some screen shown had the text on the row.
  bool Showed(int row, const std::string& text) const {
    // Searches the whole history, so text that has since been overwritten still counts. Clear
    // shown first to ask about later screens only.
    for (const CellScreen& s : shown) {
      if (ScreenRow(s, row).find(text) != std::string::npos) return true;
    }
    return false;
  }
  bool ShowedAnywhere(const std::string& text) const {
    for (const CellScreen& s : shown) {
      // Rows are searched one at a time, so text that wraps onto a second row is not found.
      for (int row = 1; row <= 25; ++row) {
        if (ScreenRow(s, row).find(text) != std::string::npos) return true;
      }
    }
    return false;
  }
  std::vector<CellScreen> shown;
  const int16_t* watchHelp = nullptr;  // helpItem noted with every screen shown
  std::vector<int16_t> helpAtPresent;
};

class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name over the X characters, so this must be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/chipmate-shell-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
    // Taken before the change of directory, which affects the whole process; TearDown needs it to
    // go back.
    previous = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    std::filesystem::create_directory(dir + "/files");
    session.files.drives = ParseDriveMap("t=" + dir + "/files");
    console.watchHelp = &session.run.helpItem;
    InstallProgramFiles(dir);
  }
  // The error messages and the device files of every type, as an installation has them.
  static void InstallProgramFiles(const std::string& where) {
    namespace fs = std::filesystem;
    fs::copy_file(fs::path(CHIPMATE_SOURCE_DIR) / "data" / "CM.ERR", fs::path(where) / "CM.ERR");
    for (const auto& entry : fs::directory_iterator(fs::path(CHIPMATE_BINARY_DIR) / "data")) {
      if (entry.path().extension() == ".DEV") {
        fs::copy_file(entry.path(), fs::path(where) / entry.path().filename());
      }
    }
  }
  void TearDown() override {
    // Files are closed and the scratch directory is left before it is deleted.
    CloseAllFiles(session);
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(dir);
  }
  // Not called by SetUp, so a test can first write files or change the session and then run the
  // start-up with its own command text.
  void Start(const std::string& commandText = "", const std::string& cmfiles = "") {
    RunConsolePhase(session, ParseCommandLine(commandText), cmfiles, signOn);
  }
  void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  // A file that cannot be opened reads as an empty string, the same as an empty file.
  std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  // The order of these members matters: the console is constructed from the clock, and the session
  // from both, so each must be declared after what it uses.
  FakeClock clock;
  RecordingConsole console{clock};
  Session session{clock, console};
  std::ostringstream signOn;
  std::string dir;
  std::filesystem::path previous;
};
