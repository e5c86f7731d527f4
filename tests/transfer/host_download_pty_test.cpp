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
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine.h"
#include "link/serial_kit.h"
#include "link/serial_ports.h"
#include "operations/process_fixture.h"
#include "platform/file_names.h"
#include "platform/system_clock.h"
#include "support/emulator_process.h"
#include "support/scratch_dir.h"
#include "support/sleeping_console.h"
#include "transfer/host_download.h"
#include "transfer/load_finish.h"
#include "transfer/load_from_file.h"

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

struct HostPty : ::testing::Test, ScratchDir {
  HostPty() : ScratchDir("chipmate-hostpty") {}
  void SetUp() override { ASSERT_TRUE(Made()); }
  // The emulator of type 5 with its host line sending send.hex, and a session on both lines.
  void Start(const std::vector<std::string>& hostArgs, const char* command) {
    std::vector<std::string> args{
        "--type",         "5",           "--ram-out",      Path("ram.out"), "--record",
        Path("commands"), "--host-send", Path("send.hex"), "--host-record", Path("host.rec"),
        "--trace",        Path("trace")};
    if (*command != '\0') args.insert(args.end(), {"--host-command", command});
    args.insert(args.end(), hostArgs.begin(), hostArgs.end());
    emulator = std::make_unique<EmulatorProcess>(args);
    ASSERT_FALSE(emulator->path.empty());
    std::string hostPath = emulator->HostPath();
    ASSERT_FALSE(hostPath.empty());
    session = std::make_unique<Session>(clock, console);
    PrepareSession(*session, 5);
    session->files.drives = ParseDriveMap("t=" + Dir());
    session->options.sumcheckPopup = kFalse;
    session->options.hostPortSettings = "COM2: 9600,N,8,1";
    session->options.hostCommand = command;
    session->parameters.ioFormat = 83;
    session->link.portPaths = {emulator->path, hostPath};
    UseTtyDevices(session->link);
    InitSerialPorts(*session);
  }
  // Both lines closed and the emulator ended, so its RAM image is written.
  void Stop() {
    KitShutDown(session->link);
    emulator->Stop();
  }

  SystemClock clock;
  SleepingConsole console;
  std::unique_ptr<EmulatorProcess> emulator;
  std::unique_ptr<Session> session;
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
      // The relay waits on the programmer's own XOFF while the host is paused.
      {"a programmer on a 9600-baud line",
       "SEND FW",
       {"--host-burst", "--line-rate", "9600"},
       0x200,
       Pauses::kSome},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string image;
    std::ofstream(Path("send.hex"), std::ios::binary) << IntelHexOf(c.bytes, c.bytes, image);
    Start(c.hostArgs, c.command);
    EXPECT_EQ(HostDownload(*session, false, false), kLoadOk) << session->run.pendingMessage;
    Stop();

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
    // A paced programmer notes a PC that goes on sending after its XOFF.
    EXPECT_EQ(Read("trace").find("NOTE"), std::string::npos);
    std::string commands = Read("commands");
    EXPECT_NE(commands.find("\nI\nH\n"), std::string::npos) << commands;
    EXPECT_EQ(session->run.statusDataSource,
              *c.command == '\0' ? "Host Download" : "Host: \"" + std::string(c.command) + "\"");
    EXPECT_NE(session->run.statusSumcheck, "?");
  }
}

// A high-speed load from a file leaves the programmer taking the binary record stream; the
// host's text that follows must be read as the I/O format again.
TEST_F(HostPty, AfterAHighSpeedFileLoadTheHostsTextIsReadAsText) {
  std::string fileImage, hostImage;
  std::ofstream(Path("first.hex"), std::ios::binary) << IntelHexOf(1, 0x300, fileImage);
  std::ofstream(Path("send.hex"), std::ios::binary) << IntelHexOf(2, 0x300, hostImage);
  Start({"--host-rate", "3840"}, "SEND FW");
  ASSERT_EQ(LoadRamFromFile(*session, false, "t:\\first.hex"), kLoadOk)
      << session->run.pendingMessage;
  EXPECT_EQ(Read("ram.out").substr(0, fileImage.size()), fileImage);
  EXPECT_EQ(HostDownload(*session, false, false), kLoadOk) << session->run.pendingMessage;
  Stop();
  EXPECT_TRUE(Read("ram.out").compare(0, hostImage.size(), hostImage) == 0);
}

}  // namespace
