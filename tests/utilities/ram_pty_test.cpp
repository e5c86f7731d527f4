// The RAM commands and the RAM editor against the programmer emulator over a real
// pseudo-terminal on the real clock: the commands the emulator recorded, and its RAM, dumped
// when it ends, against what the program showed.
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <deque>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "link/serial_kit.h"
#include "link/serial_ports.h"
#include "operations/process_fixture.h"
#include "operations/ram_operations.h"
#include "platform/system_clock.h"
#include "screen/keys.h"
#include "support/emulator_process.h"
#include "support/screen_dump.h"
#include "utilities/edit_ram_command.h"

namespace {

using Commands = std::vector<std::string>;

// An operator at a real terminal: each key is pressed once its text shows on the screen;
// waits really sleep on the port.
class PtyOperator : public Console {
 public:
  void When(const std::string& text, int key) { steps_.push_back({text, key}); }
  void Typing(const std::string& text, const std::string& keys) {
    for (unsigned char c : keys) When(text, c);
  }
  bool Done() const { return steps_.empty(); }
  bool ranDry = false;
  CellScreen last{};

  int ReadKey() override {
    idle_ = 0;
    if (keys_.empty()) return 0;
    int k = keys_.front();
    keys_.pop_front();
    return k;
  }
  bool KeyWaiting() override { return !keys_.empty(); }
  void PushKey(int key) override { keys_.push_front(key); }
  void FlushKeyboard() override { keys_.clear(); }
  MouseState Mouse() override { return {}; }
  void Present(const CellScreen& screen) override {
    last = screen;
    if (!keys_.empty() || steps_.empty()) return;
    if (ScreenPicture(screen).find(steps_.front().first) == std::string::npos) return;
    keys_.push_back(steps_.front().second);
    steps_.pop_front();
  }
  void Bell() override {}
  void WaitForInput(double maxSeconds, std::span<const int> fds) override {
    if (!keys_.empty()) return;
    // Nothing to do for a long while: the script went wrong. Esc gets the program out.
    if (++idle_ > kIdleLimit) {
      ranDry = true;
      idle_ = 0;
      keys_.push_back(kEsc);
      return;
    }
    std::vector<pollfd> p;
    for (int fd : fds) p.push_back(pollfd{fd, POLLIN, 0});
    poll(p.data(), p.size(), static_cast<int>(std::min(maxSeconds, 0.05) * 1000) + 1);
  }

 private:
  static constexpr int kIdleLimit = 200;  // about ten seconds of 50 ms waits
  int idle_ = 0;
  std::deque<int> keys_;
  std::deque<std::pair<std::string, int>> steps_;
};

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

Commands ReadRecord(const std::string& path) {
  Commands lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The sumcheck of the device block (the whole 32 KiB part from address 0) as the status
// window shows it.
std::string DeviceSumcheck(const std::string& ram, const Session& session) {
  uint32_t sum = 0;
  for (std::size_t i = 0; i < 0x8000 && i < ram.size(); ++i) sum += static_cast<uint8_t>(ram[i]);
  char text[16];
  std::snprintf(text, sizeof text, "%08X", sum);
  int digits =
      std::min<int>(session.options.sumcheckDigits, session.capabilities.sumcheckDigitCount);
  return std::string(text).substr(8 - static_cast<std::size_t>(digits));
}

// One run of a command against a fresh emulator of the type, with the RAM image given.
struct PtyRun {
  PtyRun(int type, const std::string& tag, const std::string& image = {})
      : base(std::string(CHIPMATE_BINARY_DIR) + "/ram_pty_" + tag + "_" +
             std::to_string(getpid())) {
    std::vector<std::string> args{"--type",      std::to_string(type), "--record",
                                  base + ".rec", "--ram-dump",         base + ".ram"};
    if (!image.empty()) {
      std::ofstream(base + ".img", std::ios::binary) << image;
      args.insert(args.end(), {"--ram-image", base + ".img"});
    }
    emulator = std::make_unique<EmulatorProcess>(args);
    PrepareSession(session, type);
    session.link.portPaths[0] = emulator->path;
    UseTtyDevices(session.link);
    InitSerialPorts(session);
  }
  ~PtyRun() {
    for (const char* ext : {".rec", ".ram", ".img"}) std::remove((base + ext).c_str());
  }
  // Ends the emulator, which writes its RAM; returns it.
  std::string Finish() {
    KitShutDown(session.link);
    emulator->Stop();
    commands = ReadRecord(base + ".rec");
    return ReadFile(base + ".ram");
  }

  std::string base;
  std::unique_ptr<EmulatorProcess> emulator;
  SystemClock clock;
  PtyOperator op;
  Session session{clock, op};
  Commands commands;
};

Commands From(const Commands& all, const std::string& from) {
  return Commands(std::find(all.begin(), all.end(), from), all.end());
}

struct Profile {
  int type;
  void (*run)(Session&);
  std::string dialogText;
  std::string keys;
  Commands sent;
  std::string done;
};

TEST(RamOperationsOverPty, EachProfileSendsItsStreamAndShowsTheEmulatorsSumcheck) {
  const Profile profiles[] = {
      {5,
       FillRamCommand,
       "Begin Address:",
       "001800\t000100\tFF\r",
       {"001800<", "000100;", "FF^"},
       "RAM Fill Complete"},
      {35, FillRamCommand, "Fill Value:", "A5\r", {"A5^"}, "RAM Fill Complete"},
      {70, FillRamCommand, "", "", {"^"}, "RAM Fill Complete"},
      {35, SplitRamCommand, "RAM Midpoint:", "8000\r", {"8000?"}, "RAM Split Complete"},
      {70, SplitRamCommand, "RAM Midpoint:", "8000\r", {"8000?"}, "RAM Split Complete"},
      {35, ShuffleRamCommand, "RAM Midpoint:", "8000\r", {"8000>"}, "RAM Shuffle Complete"},
      {70, ShuffleRamCommand, "RAM Midpoint:", "8000\r", {"8000>"}, "RAM Shuffle Complete"},
      {5, FillFuseMapCommand, "Fill Value:", "0\r", {"028]"}, "Fuse Map Fill Complete"},
      {5, FillFuseMapCommand, "Fill Value:", "1\r", {"128]"}, "Fuse Map Fill Complete"},
      {40, FillFuseMapCommand, "Fill Value:", "0\r", {"028]"}, "Fuse Map Fill Complete"},
      {40, FillFuseMapCommand, "Fill Value:", "1\r", {"128]"}, "Fuse Map Fill Complete"},
  };
  std::string image;  // words whose halves differ, so split and shuffle change the sumcheck
  for (int i = 0; i < 0x10000; ++i) image += static_cast<char>(i % 2 == 0 ? i % 251 : 0x40);
  for (const Profile& p : profiles) {
    SCOPED_TRACE("type " + std::to_string(p.type) + " " + p.sent.back());
    PtyRun run(p.type, std::to_string(p.type), image);
    ASSERT_FALSE(run.emulator->path.empty());
    run.op.Typing(p.dialogText, p.keys);
    run.op.When(p.done, kEnter);
    auto began = std::chrono::steady_clock::now();
    p.run(run.session);
    EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(20));
    EXPECT_FALSE(run.op.ranDry) << ScreenPicture(run.op.last);
    std::string sumcheck = run.session.run.statusSumcheck;
    std::string ram = run.Finish();
    EXPECT_TRUE(run.op.Done());
    EXPECT_EQ(run.session.run.pendingMessage, "");
    Commands got = From(run.commands, p.sent.front());
    ASSERT_GE(got.size(), p.sent.size());
    EXPECT_EQ(Commands(got.begin(), got.begin() + static_cast<long>(p.sent.size())), p.sent);
    ASSERT_EQ(ram.size(), 0x100000u);
    EXPECT_EQ(sumcheck, DeviceSumcheck(ram, run.session));
  }
}

// Both columns edited, PgDn, Jump, Restore and Exit: the programmer's RAM holds exactly the
// edits, and the sumcheck shown afterwards is the one of that RAM.
TEST(RamEditorOverPty, TheEmulatorsRamHoldsExactlyTheEdits) {
  for (int type : {35, 30}) {
    SCOPED_TRACE("type " + std::to_string(type));
    std::string image;
    for (int i = 0; i < 0x2000; ++i) image += static_cast<char>((i * 7) & 0xFF);
    PtyRun run(type, "editor" + std::to_string(type), image);
    ASSERT_FALSE(run.emulator->path.empty());
    run.session.run.statusDataSource = "cm.hex";
    // Keys are pressed only while the editor waits for one: a key typed during an exchange
    // is dropped, as type-ahead is. The status line says which field waits.
    const std::string area = "Use arrows to position cursor";
    run.op.Typing(area, "A5");  // byte 0
    run.op.When(area, kTab);    // the character column, byte 1
    run.op.Typing(area, "Z");
    run.op.When(area, kPgDn);   // block 0 written, block 1 read
    run.op.Typing(area, "00");  // byte 0x100
    run.op.When(area, AltKeyOf('J'));
    run.op.Typing("Jump to Address", "1234\r");  // block 1 written, block 0x1200 read
    run.op.Typing(area, "12");                   // byte 0x1234, then put back by Restore
    run.op.When(area, AltKeyOf('R'));
    run.op.When(area, kTab);
    run.op.When(area, kTab);
    run.op.When("Load previous block of RAM", kTab);
    run.op.When("Load next block of RAM", kTab);
    run.op.When("Specify address of RAM block to load", kTab);
    run.op.When("Restore data in current block", kTab);
    run.op.When("Return to Chipmate main menu", kEnter);
    EditRamCommand(run.session);
    std::string sumcheck = run.session.run.statusSumcheck;
    std::string ram = run.Finish();
    EXPECT_TRUE(run.op.Done());
    EXPECT_FALSE(run.op.ranDry) << ScreenPicture(run.op.last);
    EXPECT_EQ(run.session.run.pendingMessage, "");
    std::string expected = image + std::string(0x100000 - image.size(), '\xFF');
    expected[0] = '\xA5';
    expected[1] = 'Z';
    expected[0x100] = '\0';
    ASSERT_EQ(ram.size(), expected.size());
    for (std::size_t i = 0; i < ram.size(); ++i) {
      if (ram[i] != expected[i]) {
        ADD_FAILURE() << "RAM differs first at " << std::hex << i;
        break;
      }
    }
    EXPECT_EQ(run.session.run.statusDataSource, "?");
    EXPECT_EQ(sumcheck, DeviceSumcheck(ram, run.session));
    // Three blocks written: 0, 0x100 and the restored 0x1200.
    EXPECT_EQ(std::count(run.commands.begin(), run.commands.end(), "I"), 3);
  }
}

}  // namespace
