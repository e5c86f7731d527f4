// Loads and uploads over a real pseudo-terminal against the emulator, with srec_cat as the
// independent judge of the files: images with gaps, sizes around the converter's 1024-byte
// records and addresses above 64 KiB, written by srec_cat in each format, must land in the
// emulator's RAM as they are, on the high-speed path (type 5) and the normal one (type 35);
// files created from RAM must hold the RAM image as srec_cmp reads them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

#include "files/file_access.h"
#include "link/serial_kit.h"
#include "link/serial_ports.h"
#include "operations/master_load.h"
#include "operations/process_fixture.h"
#include "platform/file_names.h"
#include "platform/system_clock.h"
#include "screen/keys.h"
#include "support/box_closing_console.h"
#include "support/emulator_process.h"
#include "support/scratch_dir.h"
#include "support/screen_dump.h"
#include "support/sleeping_console.h"
#include "transfer/create_file.h"
#include "transfer/load_finish.h"
#include "transfer/load_from_file.h"

namespace {

constexpr std::size_t kRamBytes = 0x100000;
constexpr std::size_t kUploadBytes = 0x800;

struct Block {
  uint32_t address;
  uint32_t size;
};

struct PtyTransfer : ::testing::Test, ScratchDir {
  PtyTransfer() : ScratchDir("chipmate-xpty") {}
  void SetUp() override { ASSERT_TRUE(Made()); }

  int Shell(const std::string& command) const {
    return std::system(("cd " + Dir() + " && " + command + " 2>/dev/null").c_str());
  }

  // Random blocks as srec_cat writes them in the format, and the RAM they should give.
  std::string MakeFile(int format, const std::vector<Block>& blocks, bool endRecord,
                       std::string& ram) {
    std::mt19937 random(static_cast<uint32_t>(format));
    ram.assign(kRamBytes, '\xFF');
    std::string inputs;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
      std::string bytes(blocks[i].size, '\0');
      for (char& b : bytes) b = static_cast<char>(random());
      ram.replace(blocks[i].address, bytes.size(), bytes);
      std::string name = "block" + std::to_string(i) + ".bin";
      Write(name, bytes);
      inputs += " " + name + " -binary -offset " + std::to_string(blocks[i].address);
    }
    std::string out;
    if (format == 83 || format == 88 || format == 99) {
      out = "-intel";
    } else {
      int length = format == 82 ? 2 : format == 87 ? 3 : 4;
      out = "-motorola -address-length=" + std::to_string(length);
      if (endRecord) out += " -execution-start-address=0";
    }
    EXPECT_EQ(Shell("srec_cat" + inputs + " -o data.hex " + out), 0);
    return Read("data.hex");
  }

  // A session of the type talking to the emulator on its pty.
  void Connect(Session& session, int type, const std::string& port) {
    PrepareSession(session, type);
    session.files.drives = ParseDriveMap("t=" + Dir());
    session.options.sumcheckPopup = kFalse;
    session.link.portPaths[0] = port;
    UseTtyDevices(session.link);
    InitSerialPorts(session);
  }
};

std::vector<Block> BlocksFor(int format) {
  if (format == 82) return {{0x0000, 1023}, {0x03FF, 1}, {0x0800, 1025}, {0x2000, 2048}};
  return {{0x0000, 1024}, {0x0400, 1}, {0x1000, 1023}, {0x12345, 3000}, {0x20000, 1025}};
}

TEST_F(PtyTransfer, SrecCatFilesLoadIntoRamOnBothPaths) {
  for (int type : {5, 35}) {
    for (int format : {83, 88, 99, 82, 87, 95}) {
      SCOPED_TRACE("type " + std::to_string(type) + " format " + std::to_string(format));
      std::string ram;
      MakeFile(format, BlocksFor(format), true, ram);
      EmulatorProcess emulator({"--type", std::to_string(type), "--ram-out", Path("ram.out")});
      ASSERT_FALSE(emulator.path.empty());
      SystemClock clock;
      OperatorAtPty console;
      Session session{clock, console};
      Connect(session, type, emulator.path);
      session.parameters.ioFormat = static_cast<int16_t>(format);
      EXPECT_EQ(LoadRamFromFile(session, false, "t:\\data.hex"), kLoadOk)
          << session.run.pendingMessage;
      KitShutDown(session.link);
      emulator.Stop();
      EXPECT_TRUE(Read("ram.out") == ram);
      EXPECT_EQ(session.run.statusDataSource, "t:\\data.hex");
    }
  }
}

TEST_F(PtyTransfer, SRecordsWithoutAnEndRecordAreBadDataAtHighSpeed) {
  std::string ram;
  MakeFile(95, BlocksFor(95), false, ram);
  EmulatorProcess emulator({"--type", "5"});
  SystemClock clock;
  OperatorAtPty console;
  Session session{clock, console};
  Connect(session, 5, emulator.path);
  session.parameters.ioFormat = 95;
  EXPECT_EQ(LoadRamFromFile(session, false, "t:\\data.hex"), kLoadBadData);
  EXPECT_EQ(session.run.pendingMessage, "Bad Data File or Format");
  EXPECT_EQ(session.run.helpItem, 506);
}

TEST_F(PtyTransfer, FilesCreatedFromRamHoldTheImage) {
  std::mt19937 random(99);
  // A 2 KiB block: the upload's pacing takes about 1 KiB per tenth of a second, and the end
  // is two seconds of quiet.
  std::string image(kUploadBytes, '\0');
  for (char& b : image) b = static_cast<char>(random());
  Write("image.bin", image);
  struct Case {
    int format;
    const char* srecFormat;  // nullptr: compared byte for byte
  } cases[] = {{83, "-intel"},    {88, "-intel"},    {99, "-intel"}, {82, "-motorola"},
               {87, "-motorola"}, {95, "-motorola"}, {16, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE("format " + std::to_string(c.format));
    EmulatorProcess emulator({"--type", "5", "--ram-image", Path("image.bin")});
    SystemClock clock;
    OperatorAtPty console;
    Session session{clock, console};
    Connect(session, 5, emulator.path);
    session.parameters.ioFormat = static_cast<int16_t>(c.format);
    session.parameters.ioBlockSize = "000800";
    EXPECT_EQ(CreateFileFromRam(session, "t:\\out.dat"), kCreateOk) << session.run.pendingMessage;
    KitShutDown(session.link);
    emulator.Stop();
    if (c.srecFormat == nullptr) {
      EXPECT_TRUE(Read("out.dat") == image);
    } else {
      EXPECT_EQ(Shell(std::string("srec_cmp out.dat ") + c.srecFormat + " image.bin -binary"), 0);
    }
  }
}

// A master load that takes its time: the answer to "L" comes 1.5 s late and is waited for.
TEST_F(PtyTransfer, ASlowMasterLoadIsWaitedFor) {
  EmulatorProcess emulator({"--type", "5", "--slow-load-ms", "1500", "--ram-out", Path("ram.out")});
  SystemClock clock;
  OperatorAtPty console;
  Session session{clock, console};
  Connect(session, 5, emulator.path);
  session.run.currentTaskName = "JOB";
  EXPECT_EQ(LoadRamFromMaster(session, false), kMasterLoaded) << session.run.pendingMessage;
  EXPECT_EQ(session.run.statusDataSource, "Master Device");
  EXPECT_EQ(session.run.currentTaskName, "JOB");
  KitShutDown(session.link);
  emulator.Stop();
  std::string ram = Read("ram.out");
  ASSERT_EQ(ram.size(), kRamBytes);
  uint32_t sum = 0;
  for (std::size_t i = 0; i < 0x8000; ++i) sum += static_cast<uint8_t>(ram[i]);
  char text[16];
  std::snprintf(text, sizeof text, "%08X", sum);
  EXPECT_EQ(session.run.statusSumcheck, text);
}

// A JEDEC fuse map goes through the normal path as it is; the emulator keeps fuse n in RAM
// byte n, and a file created from that RAM, full or kernel, lists the same fuses and sum.
TEST_F(PtyTransfer, FuseMapsLoadAsOneFuseAByteAndComeBackAsAFile) {
  Write("map.jed",
        "\x02TEST*\r\nQF16*\r\nF0*\r\nL0004 1011*\r\nC00D0*\r\n\x03"
        "0708\r\n");
  const std::string fuses("\0\0\0\0\1\0\1\1\0\0\0\0\0\0\0\0", 16);
  for (int format : {91, 92}) {
    SCOPED_TRACE(format);
    EmulatorProcess emulator({"--type", "5", "--ram-out", Path("ram.out")});
    ASSERT_FALSE(emulator.path.empty());
    SystemClock clock;
    OperatorAtPty console;
    Session session{clock, console};
    Connect(session, 5, emulator.path);
    session.parameters.ioFormat = static_cast<int16_t>(format);
    EXPECT_EQ(LoadRamFromFile(session, false, "t:\\map.jed"), kLoadOk)
        << session.run.pendingMessage;
    session.parameters.ioBlockSize = "000010";
    EXPECT_EQ(CreateFileFromRam(session, "t:\\out.jed"), kCreateOk) << session.run.pendingMessage;
    KitShutDown(session.link);
    emulator.Stop();
    EXPECT_EQ(Read("ram.out").substr(0, 17), fuses + "\xff");
    const std::string created = Read("out.jed");
    EXPECT_NE(created.find("\nL0000 0000101100000000*\r\nC00D0*\r\n\x03"), std::string::npos)
        << created;
  }
}

}  // namespace
