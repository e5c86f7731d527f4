// Load RAM from File against the emulator engine on the fake clock, on the normal path (the
// programmer reads the file) and the high-speed path (the converter sends the record stream):
// files written by the emulator's own upload land in a fresh emulator's RAM unchanged, and
// every failure is reported once with RAM marked unknown.
#include "transfer/load_from_file.h"

#include <gtest/gtest.h>

#include "link/protocol.h"
#include "transfer/load_finish.h"
#include "transfer/transfer_fixture.h"

namespace {

constexpr uint32_t kDeviceBytes = 0x8000;
const std::string kPath = "t:\\data.hex";

// What an emulator with this RAM would upload in the format, less its closing prompt.
std::string UploadOf(TransferFixture& source, int format) {
  emu::EngineState copy = source.f.peer.engine;
  copy.ioFormat = format == 16 ? 10 : format;
  std::string sent = emu::Feed(copy, "O\r");
  return sent.substr(0, sent.size() - 3);
}

bool Sent(const TransferFixture& x, const std::string& command) {
  std::vector<std::string> c = x.f.peer.Commands();
  return std::find(c.begin(), c.end(), command) != c.end();
}

struct PathCase {
  int type;  // 5 loads at high speed, 35 never does
  int format;
};

TEST(LoadRamFromFile, EachPathLoadsTheFileIntoRam) {
  const PathCase cases[] = {{35, 83}, {35, 82}, {35, 87}, {35, 95}, {35, 10}, {35, 16}, {5, 83},
                            {5, 88},  {5, 99},  {5, 82},  {5, 87},  {5, 95},  {5, 10},  {5, 16}};
  for (const PathCase& c : cases) {
    SCOPED_TRACE("type " + std::to_string(c.type) + " format " + std::to_string(c.format));
    TransferFixture source(c.type);
    source.FillRam(static_cast<uint32_t>(c.format * 100 + c.type));
    TransferFixture x(c.type);
    if (c.format == 16) {
      x.Write("data.hex", source.Ram(0, kDeviceBytes));
    } else {
      x.Write("data.hex", UploadOf(source, c.format));
    }
    x.f.session.parameters.ioFormat = static_cast<int16_t>(c.format);
    EXPECT_EQ(LoadRamFromFile(x.f.session, false, kPath), kLoadOk)
        << x.f.session.run.pendingMessage;
    bool highSpeed = c.type == 5;
    EXPECT_EQ(Sent(x, "15A"), highSpeed);
    EXPECT_EQ(Sent(x, "145]"), highSpeed);
    EXPECT_TRUE(x.Ram(0, kDeviceBytes) == source.Ram(0, kDeviceBytes));
    EXPECT_EQ(x.f.session.run.statusDataSource, kPath);
    std::string sum = emu::Sumcheck(x.f.peer.engine, 0);
    EXPECT_EQ(x.f.session.run.statusSumcheck, sum);
    EXPECT_EQ(x.f.session.run.currentTaskName, "");
  }
}

TEST(LoadRamFromFile, Format16HeadCountsWithEightDigits) {
  struct Case {
    uint32_t length;
    std::string digits;
  } cases[] = {
      {0x1234, std::string("\0\0\0\0\x01\x02\x03\x04", 8)},
      {0xFFFFFF, std::string("\0\0\x0F\x0F\x0F\x0F\x0F\x0F", 8)},
      {0x1000000, std::string("\0\x01\0\0\0\0\0\0", 8)},  // 16 MiB: the count no longer fits six
      {0x12345678, std::string("\x01\x02\x03\x04\x05\x06\x07\x08", 8)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Format16Head(c.length),
              std::string("\x08\x1C\x3E\x6B\x08\x00", 6) + c.digits + "\xFF");
  }
  EXPECT_EQ(Format16Tail(0x12345), std::string("\0\0\x23\x45", 4));
}

struct LoadFailure {
  const char* name;
  int type;
  int format;
  std::string file;
  void (*arrange)(TransferFixture&);
  int result;
  const char* message;
  int16_t helpItem;
};

void Nothing(TransferFixture&) {}

// A bad checksum, a record beyond RAM, a silent or cancelled programmer: one message each,
// and RAM marked unknown.
TEST(LoadRamFromFile, FailuresAreReportedOnceAndLeaveRamUnknown) {
  const std::string badSum = ":0400000001020304F0\r\n:00000001FF\r\n";
  const std::string beyond = ":020000042000DA\r\n:0400000001020304F2\r\n:00000001FF\r\n";
  const std::string sBad = "S1070000010203040A\r\nS9030000FC\r\n";
  const LoadFailure cases[] = {
      {"bad checksum, high speed", 5, 83, badSum, Nothing, kLoadBadData, "Bad Data File or Format",
       506},
      {"bad S-record checksum, high speed", 5, 82, sBad, Nothing, kLoadBadData,
       "Bad Data File or Format", 506},
      {"bad checksum, programmer reads", 35, 83, badSum, Nothing, kLoadProgrammerError,
       "Input data sumcheck error", 0},
      {"beyond RAM, high speed", 5, 83, beyond, Nothing, kLoadProgrammerError,
       "Data address beyond end of RAM", 0},
      {"beyond RAM, programmer reads", 35, 83, beyond, Nothing, kLoadProgrammerError,
       "Data address beyond end of RAM", 0},
      {"no XON, high speed", 5, 83, badSum, [](TransferFixture& x) { x.f.peer.muteAt = "I\r"; },
       kLoadTimeout, "Bad Data File or Format", 507},
      {"XOFF held, high speed", 5, 16, std::string(4000, '\x5A'),
       [](TransferFixture& x) { x.f.peer.engine.config.xoffAfterBytes = 100; }, kLoadTimeout,
       "Bad Data File or Format", 507},
      {"Esc during the conversion, high speed", 5, 16, std::string(0x8000, '\x5A'),
       [](TransferFixture& x) { x.f.console.When("Loading RAM from file (high-speed)", kEsc); },
       kLoadCancelled, "Data Transfer Cancelled", 500},
      {"Esc waiting for the answer", 35, 83, badSum,
       [](TransferFixture& x) {
         x.f.peer.engine.config.silentAfterBytes = 0;
         x.f.console.When("Waiting for programmer response", kEsc);
       },
       kLoadCancelled, "Data Transfer Cancelled", 500},
  };
  for (const LoadFailure& c : cases) {
    SCOPED_TRACE(c.name);
    TransferFixture x(c.type);
    x.f.session.run.statusDataSource = "old.hex";
    x.Write("data.hex", c.file);
    x.f.session.parameters.ioFormat = static_cast<int16_t>(c.format);
    c.arrange(x);
    x.f.console.When(c.message, kEnter);
    double began = x.f.clock.MonotonicSeconds();
    EXPECT_EQ(LoadRamFromFile(x.f.session, false, kPath), c.result);
    EXPECT_TRUE(x.Saw(c.message)) << x.f.session.run.pendingMessage;
    if (c.helpItem != 0) {
      EXPECT_EQ(x.f.session.run.helpItem, c.helpItem);
    }
    EXPECT_EQ(x.f.session.run.statusDataSource, "?");
    EXPECT_EQ(x.f.session.run.statusSumcheck, "?");
    EXPECT_EQ(x.f.session.run.currentTaskName, "");
    // Nothing waits without end: a silent programmer is given up within the conversion's
    // 20 s and 2 s more.
    EXPECT_LT(x.f.clock.MonotonicSeconds() - began, 60);
    if (c.result == kLoadTimeout) {
      EXPECT_GT(x.f.clock.MonotonicSeconds() - began, 20);  // the converter waited its 20 s
    }
    EXPECT_TRUE(x.f.session.link.ports[0].flowControl);
    EXPECT_EQ(x.f.session.link.ports[0].interruptsOff, 0);
  }
}

// A disk that fails part way through the file: the load is a file error, whatever the
// programmer makes of the part it got, on both paths; the programmer is broken off its input.
TEST(LoadRamFromFile, AReadErrorMidFileIsAFileErrorOnBothPaths) {
  for (int type : {35, 5}) {
    SCOPED_TRACE("type " + std::to_string(type));
    TransferFixture source(type);
    source.FillRam(77);
    TransferFixture x(type);
    x.Write("data.hex", UploadOf(source, 83));
    x.f.session.parameters.ioFormat = 83;
    x.f.session.run.statusDataSource = "old.hex";
    x.f.session.files.failReadsFrom = 3;
    x.f.console.When("Device I/O Error", kEnter);
    EXPECT_EQ(LoadRamFromFile(x.f.session, false, kPath), kLoadFailed);
    EXPECT_TRUE(x.Saw("Device I/O Error")) << x.f.session.run.pendingMessage;
    EXPECT_GE(x.f.session.files.readsSeen, 3);
    EXPECT_FALSE(x.Saw("Data file loaded"));
    EXPECT_EQ(x.f.session.run.statusDataSource, "?");
    EXPECT_EQ(x.f.session.run.statusSumcheck, "?");
  }
}

// A set-up the programmer does not take ends the load with the exchange's own error, which
// its box has already named: no load command, no further message.
TEST(LoadRamFromFile, AFailedSetUpEndsTheLoadWithItsError) {
  struct Case {
    const char* name;
    void (*arrange)(emu::EngineConfig&);
    int result;
  } cases[] = {
      {"high-speed format refused", [](emu::EngineConfig& c) { c.rejects = {"15A"}; },
       kExchangeUnrecognised},
      {"high-speed switch unanswered", [](emu::EngineConfig& c) { c.silentTo = {"145]"}; },
       kExchangeTimeout},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TransferFixture x(5);
    c.arrange(x.f.peer.engine.config);
    x.Write("data.hex", ":00000001FF\r\n");
    x.f.session.parameters.ioFormat = 83;
    EXPECT_EQ(LoadRamFromFile(x.f.session, false, kPath), c.result);
    EXPECT_FALSE(Sent(x, "I"));
    EXPECT_FALSE(x.Saw("Bad Data File or Format"));
    EXPECT_EQ(x.f.session.screen.windowDepth, 0);
  }
}

// A line error once the whole file has gone out is a port error; the programmer has all the
// data, so it is not broken off its input.
TEST(LoadRamFromFile, ALineErrorAfterTheLastPieceSendsNoBreak) {
  TransferFixture x(35);
  x.Write("data.hex", ":0400000001020304F2\r\n:00000001FF\r\n");
  x.f.session.parameters.ioFormat = 83;
  x.f.peer.onWrite = [&x](const std::string& bytes) {
    if (bytes.find(":00000001FF") != std::string::npos) x.f.peer.lineCounts.framing = 1;
  };
  x.f.console.When("Serial port framing error", kEnter);
  EXPECT_EQ(LoadRamFromFile(x.f.session, false, kPath), kLoadFailed);
  EXPECT_TRUE(x.Saw("Serial port framing error")) << x.f.session.run.pendingMessage;
  EXPECT_EQ(x.f.peer.breaks, 0);
  EXPECT_EQ(x.f.session.run.statusDataSource, "?");
}

TEST(LoadRamFromFile, MissingFileIsReportedBeforeAnythingIsSent) {
  TransferFixture x(5);
  x.f.session.parameters.ioFormat = 83;
  EXPECT_EQ(LoadRamFromFile(x.f.session, false, "t:\\none.hex"), kLoadFailed);
  EXPECT_TRUE(x.Saw("Data file not found"));
  EXPECT_EQ(x.f.session.run.helpItem, 551);
  EXPECT_FALSE(Sent(x, "I"));
}

TEST(LoadRamFromFile, TaskLoadComparesTheSumcheck) {
  TransferFixture x(35);
  x.f.session.options.sumcheckPopup = kTrue;
  x.f.session.parameters.ioFormat = 16;
  x.Write("data.hex", std::string(256, '\x01'));
  x.f.session.parameters.ioBlockSize = "000100";
  x.f.console.When("TASK setup complete", kEnter);
  // Erased RAM (FF) with its first 256 bytes now 01.
  EXPECT_EQ(LoadRamFromFile(x.f.session, true, kPath, "7E8200"), kLoadOk);
  EXPECT_TRUE(x.Saw("Sumcheck = 7E8200"));  // six digits on this programmer
  EXPECT_EQ(x.f.session.run.helpItem, help::kTaskSetupComplete);

  TransferFixture y(35);
  y.f.session.parameters.ioFormat = 16;
  y.Write("data.hex", std::string(256, '\x01'));
  y.f.session.parameters.ioBlockSize = "000100";
  y.f.console.When("Data sumcheck mismatch", kEnter);
  EXPECT_EQ(LoadRamFromFile(y.f.session, true, kPath, "99"), kLoadProgrammerError);
  EXPECT_TRUE(y.Saw("Data sumcheck mismatch"));
  EXPECT_EQ(y.f.session.run.statusDataSource, "?");
}

}  // namespace
