// Sending the stream: the XON before the first byte, pausing on XOFF, the 20 s limits, Esc,
// read errors, and the progress after each piece, on a fake clock.
#include "transfer/convert_and_send.h"

#include <gtest/gtest.h>

#include "session/protocol_state.h"
#include "support/memory_convert_port.h"
#include "support/record_stream_check.h"
#include "transfer/converter_files.h"

namespace {

using Event = MemoryConvertPort::Event;

// A 2500-byte image: records of 1024, 1024 and 452 bytes.
MemoryConvertPort Image2500() {
  MemoryConvertPort port(Bytes(Counting(2500, 9)));
  port.events.push_back({0, 0, kXon, false});
  return port;
}

StreamReading Sent(const MemoryConvertPort& port) {
  return ReadRecordStream(port.sent);
}

}  // namespace

TEST(ConvertAndSend, NothingGoesOutBeforeTheFirstXon) {
  MemoryConvertPort port(Bytes(Counting(100)));
  port.events.push_back({0, 0, 'A', false});  // dropped
  port.events.push_back({0, 3.0, kXon, false});
  EXPECT_EQ(ConvertAndSend(port, 16, 100), kConvertOk);
  ASSERT_FALSE(port.sendTimes.empty());
  EXPECT_GE(port.sendTimes.front().second, 3.0);
  const StreamReading r = Sent(port);
  EXPECT_EQ(r.fault, "");
  EXPECT_TRUE(r.endOfData);
  ASSERT_EQ(r.records.size(), 1u);
  EXPECT_EQ(r.records[0].data, Counting(100));
}

TEST(ConvertAndSend, AProgrammerThatNeverSendsXonEndsItAfterALittleOverTwentySeconds) {
  MemoryConvertPort port(Bytes(Counting(100)));
  EXPECT_EQ(ConvertAndSend(port, 16, 100), kConvertNoXon);
  EXPECT_GT(port.now, 20.0);
  EXPECT_LT(port.now, 21.0);
  EXPECT_GT(port.waits, 20) << "the wait sleeps in short slices, watching for Esc";
  // The start byte and the trailer, nothing of the file.
  const StreamReading r = Sent(port);
  EXPECT_EQ(r.fault, "");
  EXPECT_EQ(r.status, kConvertNoXon);
  EXPECT_TRUE(r.records.empty());
  EXPECT_EQ(port.position, 0u) << "the file is not read";
}

TEST(ConvertAndSend, EscWhileWaitingForTheFirstXon) {
  MemoryConvertPort port(Bytes(Counting(100)));
  port.events.push_back({0, 1.0, 'x', true});  // other keys are taken and ignored
  port.events.push_back({0, 2.0, kKeyEsc, true});
  EXPECT_EQ(ConvertAndSend(port, 16, 100), kConvertEscape);
  EXPECT_LT(port.now, 2.2);
  EXPECT_EQ(Sent(port).status, kConvertEscape);
}

TEST(ConvertAndSend, AnXoffHoldsTheStreamUntilXon) {
  MemoryConvertPort port = Image2500();
  port.events.push_back({100, 0, kXoff, false});
  port.events.push_back({100, 5.0, kXon, false});
  EXPECT_EQ(ConvertAndSend(port, 16, 2500), kConvertOk);
  for (const auto& [before, when] : port.sendTimes) {
    if (before >= 100) {
      EXPECT_GE(when, 5.0) << "bytes sent while held, after " << before;
    }
  }
  const StreamReading r = Sent(port);
  EXPECT_EQ(r.fault, "");
  EXPECT_EQ(StreamImage(r).size(), 2500u);
  EXPECT_EQ(r.records.size(), 3u);
}

TEST(ConvertAndSend, AnXoffHeldForTwentySecondsEndsItWithoutFurtherRecords) {
  MemoryConvertPort port = Image2500();
  port.chunk = 16;
  port.events.push_back({1034, 0, kXoff, false});  // right after the first record
  EXPECT_EQ(ConvertAndSend(port, 16, 2500), kConvertNoXon);
  EXPECT_GT(port.now, 20.0);
  EXPECT_LT(port.now, 21.0);
  const StreamReading r = Sent(port);
  EXPECT_EQ(r.fault, "");
  EXPECT_EQ(r.status, kConvertNoXon);
  EXPECT_FALSE(r.endOfData);
  ASSERT_EQ(r.records.size(), 1u);
  EXPECT_EQ(r.records[0].data.size(), 1024u);
}

TEST(ConvertAndSend, ALineThatTakesNoByteForTwentySecondsEndsIt) {
  MemoryConvertPort port = Image2500();
  port.lineTakesUpTo = 700;
  EXPECT_EQ(ConvertAndSend(port, 16, 2500), kConvertNoXon);
  EXPECT_GT(port.now, 20.0);
  EXPECT_LT(port.now, 21.0);
  EXPECT_EQ(port.sent.size(), 700u);
}

TEST(ConvertAndSend, EscWhileTheLineTakesNothing) {
  MemoryConvertPort port = Image2500();
  port.lineTakesUpTo = 700;
  port.events.push_back({0, 4.0, kKeyEsc, true});
  EXPECT_EQ(ConvertAndSend(port, 16, 2500), kConvertEscape);
  EXPECT_LT(port.now, 4.2);
}

TEST(ConvertAndSend, ALineThatHasGoneEndsItAtOnce) {
  MemoryConvertPort port = Image2500();
  port.lineGone = true;
  EXPECT_EQ(ConvertAndSend(port, 16, 2500), kConvertNoXon);
  EXPECT_LT(port.now, 1.0);
}

TEST(ConvertAndSend, EscAfterAPieceEndsItThereAndOtherKeysAreDropped) {
  MemoryConvertPort port = Image2500();
  port.events.push_back({0, 0, 'q', true});
  port.events.push_back({1000, 0, kKeyEsc, true});
  EXPECT_EQ(ConvertAndSend(port, 16, 2500), kConvertEscape);
  const StreamReading r = Sent(port);
  EXPECT_EQ(r.fault, "");
  EXPECT_EQ(r.status, kConvertEscape);
  EXPECT_EQ(r.records.size(), 1u) << "the first piece made one full record";
  EXPECT_EQ(port.position, 2048u) << "the second piece was read, then Esc taken";
}

TEST(ConvertAndSend, AReadErrorEndsItWithTheRecordsAlreadySent) {
  MemoryConvertPort port = Image2500();
  port.readErrorAt = 2048;
  EXPECT_EQ(ConvertAndSend(port, 16, 2500), kConvertReadError);
  const StreamReading r = Sent(port);
  EXPECT_EQ(r.fault, "");
  EXPECT_EQ(r.status, kConvertReadError);
  EXPECT_EQ(r.records.size(), 2u);
  EXPECT_FALSE(r.endOfData);
}

TEST(ConvertAndSend, ProgressAfterEveryPiece) {
  MemoryConvertPort port = Image2500();
  EXPECT_EQ(ConvertAndSend(port, 16, 2500), kConvertOk);
  const std::vector<std::pair<int64_t, int64_t>> expected{{1024, 2500}, {2048, 2500}, {2500, 2500}};
  EXPECT_EQ(port.progress, expected);
}

TEST(ConvertAndSend, AFaultInTheFileStillSendsTheTrailerPaced) {
  const std::string file = SRecord('1', 0, Counting(16)) + SRecord('1', 0x10, Counting(16), 1);
  MemoryConvertPort port(file);
  port.events.push_back({0, 0, kXon, false});
  port.events.push_back({1, 0, kXoff, false});
  port.events.push_back({1, 2.0, kXon, false});
  EXPECT_EQ(ConvertAndSend(port, 82, static_cast<int64_t>(file.size())), kConvertBadChecksum);
  const StreamReading r = Sent(port);
  EXPECT_EQ(r.fault, "");
  EXPECT_EQ(r.status, kConvertBadChecksum);
  EXPECT_TRUE(r.records.empty()) << "the gathered record is not sent";
  EXPECT_GE(port.sendTimes.back().second, 2.0);
}

TEST(ConvertAndSend, WithoutTheXonWaitTheStreamGoesOutAtOnce) {
  MemoryConvertPort port(Bytes(Counting(10)));
  EXPECT_EQ(ConvertAndSend(port, 16, 10, {.waitForFirstXon = false}), kConvertOk);
  EXPECT_EQ(port.now, 0.0);
  EXPECT_EQ(port.sent.size(), 10u + 9 + 9);
}

TEST(ConvertAndSend, AFormatOutsideTheHighSpeedSetSendsNothing) {
  MemoryConvertPort port("S1 data");
  port.events.push_back({0, 0, kXon, false});
  EXPECT_EQ(ConvertAndSend(port, 50, 7), kConvertBadFraming);
  EXPECT_TRUE(port.sent.empty());
  EXPECT_EQ(port.position, 0u);
}
