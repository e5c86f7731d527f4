// A new user's device list update in a real terminal (tmux) against the programmer emulator,
// whose catalogue source lists a maker the shipped device file does not know: Utilities,
// Device List Update, confirm, watch the maker and the count, see the update complete, find
// the new devices in Select Device; then a second update cancelled with Esc leaves them there.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "e2e/tmux_session.h"

namespace {

std::string Built(const std::string& path) {
  return std::string(CHIPMATE_BINARY_DIR) + "/" + path;
}

constexpr const char* kSource =
    "version: OMNIX V9.01\n"
    "manufacturer: AMD\n"
    "  AM27C256   152028\n"
    "  AM29F010   351032\n"
    "manufacturer: NEWCO SEMICONDUCTOR\n"
    "  NC27C64    132028\n"
    "  NC28C256   252028\n"
    "  NC29F040   391032\n"
    "manufacturer: ZILOG\n"
    "  Z86E04     661018\n";

// The program's files are a copy of the build's, since the update rewrites the device file.
std::string Script(const std::string& dir) {
  return "cd " + dir +
         "\n"
         "mkdir -p files sources && cp " +
         Built("data/") +
         "* files/\n"
         "( " +
         Built("tools/emulator/cm-emulator") +
         " --type 5 --devices sources --list-pause-ms 400 > emu.out & echo $! > emu.pid )\n"
         "for i in $(seq 50); do grep -q PTY emu.out 2>/dev/null && break; sleep 0.1; done\n"
         "export CMCOM1=$(sed -n 's/^PTY //p' emu.out)\n"
         "export CMFILES=" +
         dir +
         "/files/\n"
         "env TERM=tmux-256color LC_ALL=C.UTF-8 " +
         Built("chipmate") +
         "\n"
         "kill $(cat emu.pid)\n"
         "printf 'after-chipmate\\n'\n";
}

std::vector<std::string> VisibleNames(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name[0] != '.') names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Utilities, the item above Task File Device Check, and "< OK >" in the confirm box.
void StartUpdate(TmuxSession& tmux) {
  tmux.SendKeys({"M-u"});
  ASSERT_TRUE(tmux.WaitFor("Task File Device Check")) << tmux.Capture();
  tmux.SendKeys({"Up", "Up"});
  ASSERT_TRUE(tmux.WaitFor("Update Chipmate's device list from programmer")) << tmux.Capture();
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(tmux.WaitFor("Are you sure you want to update the device list?")) << tmux.Capture();
  tmux.SendKeys({"Left", "Enter"});
  ASSERT_TRUE(tmux.WaitFor("Device List Update")) << tmux.Capture();
}

void ExpectNewMakerListed(TmuxSession& tmux) {
  tmux.SendKeys({"C-d"});
  ASSERT_TRUE(tmux.WaitFor("Select Device")) << tmux.Capture();
  tmux.SendKeys({"NEWCO", "Enter"});
  ASSERT_TRUE(tmux.WaitFor("NC28C256")) << tmux.Capture();
  EXPECT_NE(tmux.Capture().find("NC29F040"), std::string::npos) << tmux.Capture();
  tmux.SendKeys({"Escape"});
  ASSERT_TRUE(tmux.WaitGone("NC28C256")) << tmux.Capture();
}

TEST(DeviceUpdateEndToEnd, NewMakerArrivesAndACancelledUpdateKeepsIt) {
  struct stat st {};
  if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
  if (stat(Built("chipmate").c_str(), &st) != 0) GTEST_SKIP() << "no program";
  TmuxSession tmux;
  std::filesystem::create_directories(tmux.Dir() + "/sources");
  std::ofstream(tmux.Dir() + "/sources/OMNIX.txt") << kSource;
  ASSERT_TRUE(tmux.Start(80, 25, Script(tmux.Dir())));
  ASSERT_TRUE(tmux.WaitFor("defaults installed")) << tmux.Capture();
  tmux.SendKeys({"Enter"});

  StartUpdate(tmux);
  ASSERT_TRUE(tmux.WaitFor("Updating device file from Omnix- Version OMNIX V9.01"))
      << tmux.Capture();
  ASSERT_TRUE(tmux.WaitFor("Working on ............. NEWCO_SEMICONDUCTOR", 20)) << tmux.Capture();
  ASSERT_TRUE(tmux.WaitFor("Total devices so far ... 3", 20)) << tmux.Capture();
  ASSERT_TRUE(tmux.WaitFor("Device update complete", 20)) << tmux.Capture();
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(tmux.WaitGone("Device List Update")) << tmux.Capture();
  ExpectNewMakerListed(tmux);

  StartUpdate(tmux);
  ASSERT_TRUE(tmux.WaitFor("Total devices so far ... 2", 20)) << tmux.Capture();
  tmux.SendKeys({"Escape"});
  ASSERT_TRUE(tmux.WaitFor("Update cancelled- device file unchanged", 20)) << tmux.Capture();
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(tmux.WaitGone("Device List Update")) << tmux.Capture();
  ExpectNewMakerListed(tmux);

  tmux.SendKeys({"M-x", "Enter"});
  ASSERT_TRUE(tmux.WaitFor("after-chipmate")) << tmux.Capture();
  std::filesystem::path dir(tmux.Dir());
  EXPECT_FALSE(std::filesystem::exists(dir / "OMNIX.DEV"));  // replaced where it was
  // Nothing beside the files that were there: the new file took the old one's place.
  EXPECT_EQ(VisibleNames(dir / "files"), VisibleNames(Built("data")));
}

}  // namespace
