// The conversion in the program: the file through the file layer, the stream through the
// serial kit in direct mode to a scripted programmer, on the fake clock.
#include "transfer/high_speed_send.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "link/serial_kit.h"
#include "files/file_access.h"
#include "support/fake_serial_device.h"
#include "support/record_stream_check.h"
#include "support/test_session.h"
#include "transfer/converter_files.h"
#include "transfer/record_stream.h"

namespace {

constexpr int kDataFile = 2;

struct HighSpeedSendTest : ::testing::Test {
  void SetUp() override {
    char pattern[] = "/tmp/chipmate-hs-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
    s.files.drives = ParseDriveMap("t=" + dir);
    s.link.portPaths = {"/dev/ttyS0", "/dev/ttyS1"};
    peer.Attach(s.link);
    ASSERT_EQ(KitInitialise(s.link, true, true), 3);
    ASSERT_EQ(KitOpen(s.link, 1, 115, 1, kParityNone, 8), kKitOk);
    KitInterruptsOff(s.link, 1, kInterruptReceive | kInterruptTransmit);
  }
  void TearDown() override {
    CloseAllFiles(s);
    KitShutDown(s.link);
    std::filesystem::remove_all(dir);
  }
  int32_t Open(const std::string& bytes) {
    std::ofstream(dir + "/data.hex", std::ios::binary) << bytes;
    OpenFile(s, kDataFile, "t:\\data.hex", kModeReadBinary);
    EXPECT_EQ(s.run.ioError, kFalse);
    return static_cast<int32_t>(bytes.size());
  }
  StreamReading Written() {
    return ReadRecordStream(
        {reinterpret_cast<const uint8_t*>(peer.written.data()), peer.written.size()});
  }

  TestSession t;
  Session& s = t.session;
  FakeSerialPeer peer{&t.clock};
  std::string dir;
};

}  // namespace

TEST_F(HighSpeedSendTest, AnIntelHexFileReachesTheProgrammerAsRecords) {
  std::string hex;
  const std::vector<uint8_t> image = Counting(3000, 5);
  for (uint32_t at = 0; at < image.size(); at += 16) {
    hex +=
        IntelRecord(0, at, {image.begin() + at, image.begin() + std::min<uint32_t>(at + 16, 3000)});
  }
  hex += ":00000001FF\r\n";
  const int32_t length = Open(hex);
  peer.Send("\x11");
  std::vector<int64_t> progress;
  EXPECT_EQ(ConvertAndSend(s, 1, 83, kDataFile, length,
                           [&](int64_t done, int64_t total) {
                             EXPECT_EQ(total, length);
                             progress.push_back(done);
                           }),
            kConvertOk);
  const StreamReading r = Written();
  ASSERT_EQ(r.fault, "");
  EXPECT_TRUE(r.endOfData);
  ASSERT_EQ(r.records.size(), 3u);
  std::vector<uint8_t> got;
  for (const StreamRecord& rec : r.records) got.insert(got.end(), rec.data.begin(), rec.data.end());
  EXPECT_EQ(got, image);
  ASSERT_FALSE(progress.empty());
  EXPECT_EQ(progress.back(), length);
}

TEST_F(HighSpeedSendTest, ASilentProgrammerEndsItAfterTwentySeconds) {
  const int32_t length = Open(Bytes(Counting(100)));
  const double start = t.clock.now;
  EXPECT_EQ(ConvertAndSend(s, 1, 16, kDataFile, length), kConvertNoXon);
  EXPECT_GT(t.clock.now - start, 20.0);
  EXPECT_LT(t.clock.now - start, 21.0);
}

TEST_F(HighSpeedSendTest, EscOnTheKeyboardWhileWaiting) {
  const int32_t length = Open(Bytes(Counting(100)));
  t.console.Pause(3.0);
  t.console.Keys({kKeyEsc});
  EXPECT_EQ(ConvertAndSend(s, 1, 16, kDataFile, length), kConvertEscape);
  EXPECT_LT(t.clock.now, 4.0);
  EXPECT_EQ(Written().status, kConvertEscape);
}

TEST_F(HighSpeedSendTest, ALineThatTakesNothingEndsItAfterTwentySeconds) {
  const int32_t length = Open(Bytes(Counting(100)));
  peer.Send("\x11");
  peer.writeLimit = 0;
  EXPECT_EQ(ConvertAndSend(s, 1, 16, kDataFile, length), kConvertNoXon);
  EXPECT_GT(t.clock.now, 20.0);
}

TEST_F(HighSpeedSendTest, ARawImageEndsAtTheEndOfTheFile) {
  const std::vector<uint8_t> image = Counting(2500, 1);
  const int32_t length = Open(Bytes(image));
  peer.Send("\x11");
  EXPECT_EQ(ConvertAndSend(s, 1, 16, kDataFile, length), kConvertOk);
  EXPECT_EQ(s.run.ioError, kFalse);
  const StreamReading r = Written();
  ASSERT_EQ(r.fault, "");
  EXPECT_TRUE(r.endOfData);
  EXPECT_EQ(StreamImage(r).size(), image.size());
}

TEST_F(HighSpeedSendTest, AReadErrorIsLeftForTheCallerToReport) {
  const int32_t length = Open(Bytes(Counting(100)));
  CloseFile(s, kDataFile);  // reading a closed file fails as a read error would
  peer.Send("\x11");
  EXPECT_EQ(ConvertAndSend(s, 1, 16, kDataFile, length), kConvertReadError);
  EXPECT_EQ(s.run.ioError, kTrue);
  EXPECT_EQ(s.run.pendingMessage, "") << "no box of its own";
  EXPECT_EQ(s.run.ioErrorsQuiet, kFalse) << "put back as it was";
}
