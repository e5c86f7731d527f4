// The device list update against the programmer emulator over a real pseudo-terminal, on the
// real clock, with a catalogue source and custom file of the test's own: the file written is
// devbuild's file of the same pair byte for byte and the catalogue is loaded from it; every
// failure the emulator can play leaves the old file byte for byte and the old catalogue usable.
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "catalogue/catalogue_fixture.h"
#include "catalogue/device_list_update.h"
#include "catalogue/device_list_update_fixture.h"
#include "catalogue/device_queries.h"
#include "link/serial_kit.h"
#include "link/serial_ports.h"
#include "operations/process_fixture.h"
#include "operations/programmer_setup.h"
#include "platform/system_clock.h"
#include "support/emulator_process.h"
#include "support/screen_dump.h"

namespace {

// A user at a real terminal: presses a key once a text is shown, and remembers every row
// shown; waits really sleep on the port.
class WatchingUser : public Console {
 public:
  // Rules are tested only while a screen is being presented, so they must be added before the
  // update runs. The text has to fit within a single screen row to match.
  void When(std::string text, int key) { rules_.push_back({std::move(text), key, false}); }
  // Does not block: with no key queued it returns 0, and the waiting is left to WaitForInput.
  int ReadKey() override {
    if (keys_.empty()) return 0;
    const int key = keys_.front();
    keys_.pop_front();
    return key;
  }
  bool KeyWaiting() override { return !keys_.empty(); }
  // A key given back goes to the front, so the next ReadKey returns it ahead of keys queued by
  // rules.
  void PushKey(int key) override { keys_.push_front(key); }
  void FlushKeyboard() override { keys_.clear(); }
  MouseState Mouse() override { return {}; }
  void Present(const CellScreen& screen) override {
    for (const std::string& row : ScreenText(screen)) {
      rows.insert(row);
      for (Rule& rule : rules_) {
        // A rule fires once. The same row is presented again on later redraws, and without the
        // done flag each redraw would queue another key press.
        if (rule.done || row.find(rule.text) == std::string::npos) continue;
        keys_.push_back(rule.key);
        rule.done = true;
      }
    }
  }
  void Bell() override {}
  // Returns at once when a key is queued, otherwise sleeps until a descriptor has input or the
  // time is up. The wait is capped at one second, and the added millisecond keeps a zero wait from
  // becoming a busy loop: 0.02 gives 21 ms, 5 gives 1001 ms.
  void WaitForInput(double maxSeconds, std::span<const int> fds) override {
    if (!keys_.empty()) return;
    std::vector<pollfd> p;
    for (int fd : fds) p.push_back(pollfd{fd, POLLIN, 0});
    poll(p.data(), p.size(), static_cast<int>(std::min(maxSeconds, 1.0) * 1000) + 1);
  }
  // Searches the rows of all screens presented so far, so a box that has since closed still
  // counts.
  bool Saw(const std::string& text) const {
    for (const std::string& row : rows) {
      if (row.find(text) != std::string::npos) return true;
    }
    return false;
  }
  std::set<std::string> rows;

 private:
  struct Rule {
    std::string text;
    int key;
    bool done;
  };
  std::vector<Rule> rules_;
  std::deque<int> keys_;
};

// Five devices under three makers. The space in NEWCO SEMICONDUCTOR and the * in NC27C*64 are
// there to be converted: the lookup in the first test uses NEWCO_SEMICONDUCTOR and NC27C#64.
constexpr const char* kSource =
    "# test catalogue\n"
    "version: OMNIX V9.01\n"
    "manufacturer: AMD\n"
    "  AM27C256   152028\n"
    "  AM29F010   351032\n"
    "manufacturer: NEWCO SEMICONDUCTOR\n"
    "  NC27C*64   132028\n"
    "  NC28C256   252028\n"
    "manufacturer: ZILOG\n"
    "  Z86E04     661018\n";
// Stray spaces, a blank line and CR LF endings exercise the reading of custom names; the file is
// written in binary mode so these bytes stay as given.
constexpr const char* kCustom = "  my part : AMD AM27C256\r\n\r\nfast : fp 351032\r\n";

struct PtyUpdate {
  PtyUpdate() {
    std::random_device seed;
    // The random number and the process id keep test processes running at the same time out of
    // each other's directories.
    dir = std::filesystem::temp_directory_path() /
          ("chipmate-update-pty-" + std::to_string(seed()) + std::to_string(getpid()));
    std::filesystem::create_directories(dir / "files");
    std::filesystem::create_directories(dir / "sources");
    std::filesystem::create_directories(dir / "cwd");
    std::ofstream(dir / "sources" / "OMNIX.txt") << kSource;
    std::ofstream(dir / "files" / "OMNIX.CUS", std::ios::binary) << kCustom;
    // The current directory belongs to the whole process, so it is saved here and put back by the
    // destructor.
    previous = std::filesystem::current_path();
    std::filesystem::current_path(dir / "cwd");
  }
  ~PtyUpdate() {
    // Leaves cwd before the tree that contains it is removed. The error_code form of remove_all
    // reports failure without throwing, which a destructor must not do.
    std::filesystem::current_path(previous);
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }
  PtyUpdate(const PtyUpdate&) = delete;
  PtyUpdate& operator=(const PtyUpdate&) = delete;

  void InstallOld(const std::vector<uint8_t>& bytes) {
    std::ofstream out(dir / "files" / "OMNIX.DEV", std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }
  // Runs the update against an emulator started with the extra options.
  void Run(std::vector<std::string> options) {
    // The common options go after the test's own; the emulator reads the same source file that
    // Devbuild uses.
    options.insert(options.end(), {"--type", "5", "--devices", (dir / "sources").string()});
    EmulatorProcess emulator(options);
    // A failed ASSERT here returns from Run only, so the calling test carries on with its own
    // checks.
    ASSERT_FALSE(emulator.path.empty()) << emulator.FirstLine();
    PrepareSession(session, 5);
    session.run.filesDirectory = DosDirectory(dir / "files");
    // Loads the old catalogue first, so that a failed update has something in memory to leave in
    // force.
    if (std::filesystem::exists(dir / "files" / "OMNIX.DEV")) {
      ASSERT_EQ(LoadDeviceFile(session, false), 0);
    }
    // The emulator's terminal must be set as the port's path before InitSerialPorts runs.
    session.link.portPaths[0] = emulator.path;
    UseTtyDevices(session.link);
    InitSerialPorts(session);
    const auto began = std::chrono::steady_clock::now();
    UpdateDeviceList(session, QuerySystemConfiguration);
    EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(30));
    // Closes the port while the emulator is still running; the emulator object is destroyed only
    // when Run returns.
    KitShutDown(session.link);
  }
  // Builds the expected file from the same source and custom names. The output goes beside the
  // files directory, not into it, so the count of names there stays at 2. A failed command gives
  // an empty vector, which the caller must check for.
  std::vector<uint8_t> Devbuild() const {
    const std::string out = (dir / "devbuild.DEV").string();
    const std::string command = std::string(CHIPMATE_BINARY_DIR) + "/tools/devbuild/devbuild " +
                                (dir / "sources" / "OMNIX.txt").string() + " " + out + " " +
                                (dir / "files" / "OMNIX.CUS").string();
    if (std::system(command.c_str()) != 0) return {};
    return FileBytes(out);
  }
  std::vector<uint8_t> DeviceFile() const { return FileBytes(dir / "files" / "OMNIX.DEV"); }
  // Directory order is unspecified, so callers look only at the number of names.
  std::vector<std::string> Names(const std::filesystem::path& folder) const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
      names.push_back(entry.path().filename().string());
    return names;
  }

  std::filesystem::path dir;
  std::filesystem::path previous;
  SystemClock clock;
  WatchingUser user;
  // The session is built from clock and user, so it must be declared after them; it is then also
  // destroyed before them.
  Session session{clock, user};
};

TEST(DeviceListUpdateOverPty, WritesDevbuildsFileAndLoadsIt) {
  PtyUpdate t;
  t.InstallOld(DeviceFileImage().Version("OLD").Section("OLDMAKER").Device("OLD1", "100028").bytes);
  // Closes the final box, which would otherwise wait for a key.
  t.user.When("Device update complete", kEnter);
  t.Run({"--list-pause-ms", "20"});
  const std::vector<uint8_t> expected = t.Devbuild();
  ASSERT_FALSE(expected.empty());
  ExpectSameRecords(t.DeviceFile(), expected);
  EXPECT_EQ(t.session.run.deviceListsPresent, kTrue);
  EXPECT_EQ(LookUpDevice(t.session, "NEWCO_SEMICONDUCTOR NC27C#64").code, "132028");
  EXPECT_EQ(LookUpDevice(t.session, "OLDMAKER OLD1").name, "");
  EXPECT_EQ(t.session.catalogue.customSectionFirst, kTrue);
  EXPECT_TRUE(t.user.Saw("Updating device file from Omnix- Version OMNIX V9.01"));
  EXPECT_TRUE(t.user.Saw("Working on ............. NEWCO_SEMICONDUCTOR"));
  // The count runs across makers: two AMD devices and the first NEWCO one make 3, and ZILOG's
  // single device brings it to 5.
  EXPECT_TRUE(t.user.Saw("Total devices so far ... 3 "));
  EXPECT_TRUE(t.user.Saw("Total devices so far ... 5 "));
  EXPECT_EQ(t.Names(t.dir / "files").size(), 2u);  // OMNIX.DEV and OMNIX.CUS, nothing else
  EXPECT_TRUE(t.Names(t.dir / "cwd").empty());
}

struct PtyFailure {
  const char* label;
  std::vector<std::string> options;
  const char* message;
  // Null means that the user does not interrupt the list.
  const char* escWhen = nullptr;  // the user presses Esc once this shows
};

TEST(DeviceListUpdateOverPty, EveryFailureLeavesTheOldFile) {
  const PtyFailure cases[] = {
      {"? (upload not supported)", {"--reject", "40]"}, "Device upload not supported"},
      {"F mid-list", {"--list-fail-after", "4"}, "Error uploading device data"},
      {"hang-up mid-list", {"--list-hangup-after", "4"}, "Error uploading device data"},
      {"Esc mid-list",
       {"--list-pause-ms", "300"},
       "Update cancelled- device file unchanged",
       "Total devices so far ... 2 "},
  };
  const std::vector<uint8_t> old =
      DeviceFileImage().Version("OLD").Section("OLDMAKER").Device("OLD1", "100028").bytes;
  for (const PtyFailure& c : cases) {
    SCOPED_TRACE(c.label);
    // A fresh directory, session and user for each case, so rows seen or files left by one cannot
    // satisfy the next.
    PtyUpdate t;
    t.InstallOld(old);
    // The Esc case slows the list to 300 ms pauses, so the key arrives at the second of five
    // devices, while the list is still coming. The rule after it closes the message box.
    if (c.escWhen != nullptr) t.user.When(c.escWhen, kEsc);
    t.user.When(c.message, kEnter);
    t.Run(c.options);
    EXPECT_TRUE(t.user.Saw(c.message));
    EXPECT_EQ(t.DeviceFile(), old);
    EXPECT_EQ(t.Names(t.dir / "files").size(), 2u);
    EXPECT_TRUE(t.Names(t.dir / "cwd").empty());
    EXPECT_EQ(t.session.run.deviceListsPresent, kTrue);
    // The lookup needs the old table in memory and the old file on disk to agree, so it would fail
    // if just one of them had been replaced.
    EXPECT_EQ(LookUpDevice(t.session, "OLDMAKER OLD1").code, "100028");
  }
}

}  // namespace
