// Load RAM from Host over two real pseudo-terminals: COM1 is the emulator's programmer line,
// COM2 its host line. The host sends an Intel hex file when its command comes (or, with no
// command, when the operator starts it as the load begins); the file must land in the
// programmer's RAM, and the host must have heard the command and, after a burst, XOFF and
// XON.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "engine.h"
#include "link/serial_kit.h"
#include "link/serial_ports.h"
#include "operations/process_fixture.h"
#include "platform/system_clock.h"
#include "support/emulator_process.h"
#include "support/sleeping_console.h"
#include "transfer/host_download.h"
#include "transfer/load_finish.h"

namespace {

constexpr size_t kRamBytes = 0x100000;

// Random RAM of `bytes` bytes and the Intel hex file the emulator itself uploads for it.
std::string IntelHexOf(uint32_t seed, uint32_t bytes, std::string& image) {
  emu::EngineConfig config;
  config.model = emu::FindModel(5);
  config.devices = emu::BuiltInDevices();
  emu::EngineState source = emu::MakeEngine(std::move(config));
  std::mt19937 random(seed);
  for (uint32_t i = 0; i < bytes; ++i) source.ram[i] = static_cast<uint8_t>(random());
  image.assign(reinterpret_cast<const char*>(source.ram.data()), bytes);
  source.ioFormat = 83;
  source.blockSize = bytes;
  std::string sent = emu::Feed(source, "O\r");
  return sent.substr(0, sent.size() - 3);  // without the closing ">" CR LF
}

// How often the host must have been paused: a burst of some 1.4 KiB once (more than 511 bytes
// wait at the first look), a burst beyond what the line holds at least once, a paced host
// never or now and then (when the PC was slow to look).
enum class Pauses { kAny, kOnce, kSome };

// Flow control from the PC after the command: nothing but XOFF XON pairs.
bool OnlyPauses(const std::string& bytes) {
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != (i % 2 == 0 ? '\x13' : '\x11')) return false;
  }
  return bytes.size() % 2 == 0;
}

struct HostPty : ::testing::Test {
  void SetUp() override {
    char pattern[] = "/tmp/chipmate-hostpty-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::string Path(const std::string& name) const { return dir + "/" + name; }
  std::string Read(const std::string& name) const {
    std::ifstream in(Path(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::string dir;
};

TEST_F(HostPty, TheHostsFileReachesTheProgrammersRam) {
  struct Case {
    const char* name;
    const char* command;  // the host command set in Chipmate
    std::vector<std::string> hostArgs;
    uint32_t bytes;
    Pauses pauses;
  } cases[] = {
      {"paced, a few KiB", "SEND FW", {"--host-rate", "3840"}, 0x600, Pauses::kAny},
      {"all at once", "SEND FW", {"--host-burst"}, 0x200, Pauses::kOnce},
      {"more at once than the line holds", "SEND FW", {"--host-burst"}, 0x4000, Pauses::kSome},
      {"no host command", "", {"--host-on-load", "--host-rate", "3840"}, 0x100, Pauses::kAny},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string image;
    std::ofstream(Path("send.hex"), std::ios::binary) << IntelHexOf(c.bytes, c.bytes, image);
    std::vector<std::string> args{
        "--type",         "5",           "--ram-out",      Path("ram.out"), "--record",
        Path("commands"), "--host-send", Path("send.hex"), "--host-record", Path("host.rec")};
    if (*c.command != '\0') args.insert(args.end(), {"--host-command", c.command});
    args.insert(args.end(), c.hostArgs.begin(), c.hostArgs.end());
    EmulatorProcess emulator(args);
    ASSERT_FALSE(emulator.path.empty());
    std::string hostPath = emulator.HostPath();
    ASSERT_FALSE(hostPath.empty());

    SystemClock clock;
    SleepingConsole console;
    Session session{clock, console};
    PrepareSession(session, 5);
    session.options.sumcheckPopup = kFalse;
    session.options.hostPortSettings = "COM2: 9600,N,8,1";
    session.options.hostCommand = c.command;
    session.parameters.ioFormat = 83;
    session.link.portPaths = {emulator.path, hostPath};
    UseTtyDevices(session.link);
    InitSerialPorts(session);
    EXPECT_EQ(HostDownload(session, false, false), kLoadOk) << session.run.pendingMessage;
    KitShutDown(session.link);
    emulator.Stop();

    std::string ram = Read("ram.out");
    ASSERT_EQ(ram.size(), kRamBytes);
    EXPECT_TRUE(ram.compare(0, image.size(), image) == 0);
    EXPECT_EQ(ram.find_first_not_of('\xff', image.size()), std::string::npos);
    std::string command = *c.command == '\0' ? "" : std::string(c.command) + "\r";
    std::string heard = Read("host.rec");
    ASSERT_EQ(heard.substr(0, command.size()), command);
    std::string pauses = heard.substr(command.size());
    if (c.pauses == Pauses::kOnce) {
      EXPECT_EQ(pauses, "\x13\x11");
    } else {
      EXPECT_TRUE(OnlyPauses(pauses)) << heard;
      EXPECT_TRUE(c.pauses == Pauses::kAny || !pauses.empty()) << "the host was never paused";
    }
    std::string commands = Read("commands");
    EXPECT_NE(commands.find("\nI\nH\n"), std::string::npos) << commands;
    EXPECT_EQ(session.run.statusDataSource,
              *c.command == '\0' ? "Host Download" : "Host: \"" + std::string(c.command) + "\"");
    EXPECT_NE(session.run.statusSumcheck, "?");
  }
}

}  // namespace
