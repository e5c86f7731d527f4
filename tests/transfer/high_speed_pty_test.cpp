// The high-speed conversion over a real pseudo-terminal to the programmer emulator, on the
// real clock: srec_cat's Intel hex and S-record files of a random image go out through the
// kit's direct mode, and the emulator's RAM sumcheck is the image's byte sum; a bad checksum
// in the file makes the emulator answer "F".
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "files/file_access.h"
#include "link/protocol.h"
#include "link/serial_kit.h"
#include "platform/system_clock.h"
#include "session/session.h"
#include "shell/startup_tables.h"
#include "support/emulator_process.h"
#include "support/sleeping_console.h"
#include "transfer/high_speed_send.h"
#include "transfer/record_stream.h"

namespace {

constexpr int kDataFile = 2;

struct HighSpeedPty : ::testing::Test {
  HighSpeedPty() : emulator({"--type", "5"}) {}
  void SetUp() override {
    char pattern[] = "/tmp/chipmate-hspty-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
    BuildStartupTables(session);
    session.files.drives = ParseDriveMap("t=" + dir);
    session.link.portPaths[0] = emulator.path;
    UseTtyDevices(session.link);
    ASSERT_FALSE(emulator.path.empty());
    ASSERT_NE(KitInitialise(session.link, true, false) & 1, 0);
    ASSERT_EQ(KitOpen(session.link, 1, 9600, 1, kParityNone, 8), kKitOk);
    session.run.programmerPortHandle = 1;
    session.run.programmerContacted = kTrue;
  }
  void TearDown() override {
    CloseAllFiles(session);
    KitShutDown(session.link);
    std::filesystem::remove_all(dir);
  }

  std::string Exchange(const std::string& command) {
    const ExchangeResult r = ExchangeCommand(session, 1, command, true, 3, true);
    EXPECT_EQ(r.error, kExchangeOk) << command;
    return r.response;
  }

  // The emulator in high-speed mode for the format, "I" sent and the line in direct mode; then
  // the conversion, the line back in buffered mode, and the programmer's answer line.
  int Load(int format, const std::string& file, std::string& answer) {
    std::ofstream(dir + "/data.txt", std::ios::binary) << file;
    OpenFile(session, kDataFile, "t:\\data.txt", kModeReadBinary);
    EXPECT_EQ(session.run.ioError, kFalse);
    Exchange("^");  // RAM cleared, so its sumcheck is the sum of what was loaded
    Exchange(std::to_string(format) + "A");
    Exchange("15A");
    Exchange("145]");
    EXPECT_EQ(KitWrite(session.link, 1, "I\r"), kKitOk);
    KitInterruptsOff(session.link, 1, kInterruptReceive | kInterruptTransmit);
    EXPECT_EQ(KitSetLine(session.link, 1, 115, 1, kParityNone, 8), kKitOk);
    const int status =
        ConvertAndSend(session, 1, format, kDataFile, static_cast<int32_t>(file.size()));
    EXPECT_EQ(KitSetLine(session.link, 1, 9600, 1, kParityNone, 8), kKitOk);
    KitInterruptsOn(session.link, 1, kInterruptReceive | kInterruptTransmit);
    CloseFile(session, kDataFile);
    answer.clear();
    const double until = clock.MonotonicSeconds() + 5;
    while (answer.find('\n') == std::string::npos && clock.MonotonicSeconds() < until) {
      (void)KitRead(session.link, 1, answer, 100);
      usleep(2000);
    }
    return status;
  }

  std::string SrecCat(const std::string& image, const std::string& format) {
    std::ofstream(dir + "/image.bin", std::ios::binary) << image;
    const std::string command = "srec_cat " + dir +
                                "/image.bin -binary -execution-start-address=0 -o " + dir +
                                "/out.txt " + format;
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream in(dir + "/out.txt", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  EmulatorProcess emulator;
  SystemClock clock;
  SleepingConsole console;
  Session session{clock, console};
  std::string dir;
};

std::string RandomImage(std::size_t n) {
  std::mt19937 random(5);
  std::string image(n, '\0');
  for (char& b : image) b = static_cast<char>(random() & 0xFF);
  return image;
}

std::string ByteSum(const std::string& image) {
  uint32_t sum = 0;
  for (char b : image) sum += static_cast<uint8_t>(b);
  char text[9];
  std::snprintf(text, sizeof text, "%08X", sum);
  return text;
}

}  // namespace

TEST_F(HighSpeedPty, SrecCatFilesLoadIntoTheEmulatorsRam) {
  const std::string image = RandomImage(5000);
  for (const auto& [format, srecFormat] :
       {std::pair{83, std::string("-intel")},
        std::pair{95, std::string("-motorola -address-length=4")}}) {
    SCOPED_TRACE(format);
    std::string answer;
    EXPECT_EQ(Load(format, SrecCat(image, srecFormat), answer), kConvertOk);
    EXPECT_EQ(answer, ">\r\n");
    Exchange("0<");
    EXPECT_EQ(Exchange("2F]"), ByteSum(image) + ">");
  }
}

TEST_F(HighSpeedPty, ABadChecksumReachesTheProgrammerAsAFailedLoad) {
  std::string file = SrecCat(RandomImage(300), "-intel");
  char& digit = file[file.find('\n') - 1];  // the first record's last checksum digit
  digit = digit == '0' ? '1' : '0';
  std::string answer;
  EXPECT_EQ(Load(83, file, answer), kConvertBadChecksum);
  EXPECT_EQ(answer, "F\r\n");
  EXPECT_EQ(Exchange("X"), "06>");
}
