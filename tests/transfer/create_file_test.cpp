// Create File from RAM against the emulator engine: what lands in the file for the text
// formats and the framed binary, and that only a complete upload replaces the old file.
#include "transfer/create_file.h"

#include <gtest/gtest.h>

#include "transfer/transfer_fixture.h"

namespace {

// Large files are compared without printing them.
::testing::AssertionResult SameBytes(const std::string& got, const std::string& want) {
  if (got == want) return ::testing::AssertionSuccess();
  std::size_t at = 0;
  while (at < got.size() && at < want.size() && got[at] == want[at]) ++at;
  return ::testing::AssertionFailure()
         << got.size() << " bytes instead of " << want.size() << ", first difference at " << at;
}

constexpr uint32_t kDeviceBytes = 0x8000;  // the emulator's default device
const std::string kPath = "t:\\ram.dat";

// The engine's own upload in the session's format, less its closing prompt.
std::string EngineUpload(TransferFixture& x) {
  emu::EngineState copy = x.f.peer.engine;
  std::string sent = emu::Feed(copy, "O\r");
  return sent.substr(0, sent.size() - 3);
}

TEST(CreateFileFromRam, EachFormatWritesTheUploadWithoutItsEnd) {
  for (int format : {83, 88, 99, 82, 87, 95, 10, 16}) {
    SCOPED_TRACE("format " + std::to_string(format));
    TransferFixture x;
    x.FillRam(static_cast<uint32_t>(format));
    x.f.session.parameters.ioFormat = static_cast<int16_t>(format);
    x.Write("ram.dat", "old contents");
    EXPECT_EQ(CreateFileFromRam(x.f.session, kPath), kCreateOk);
    EXPECT_TRUE(x.Saw("Data file created"));
    if (format == 16) {
      // Format 16 is the bare RAM image: lead-in, tail and prompt stripped, 11h and 13h kept.
      EXPECT_TRUE(SameBytes(x.Read("ram.dat"), x.Ram(0, kDeviceBytes)));
    } else {
      EXPECT_TRUE(SameBytes(x.Read("ram.dat"), EngineUpload(x)));
    }
    EXPECT_EQ(x.Files(), std::vector<std::string>{"ram.dat"});
    // The upload size went to the programmer before the send command.
    std::vector<std::string> c = x.f.peer.Commands();
    ASSERT_GE(c.size(), 2u);
    EXPECT_EQ(c[c.size() - 2], "8000;");
    EXPECT_EQ(c.back(), "O");
  }
}

TEST(CreateFileFromRam, AnExplicitBlockSizeIsNotSentAgain) {
  TransferFixture x;
  x.f.session.parameters.ioFormat = 16;
  x.f.session.parameters.ioBlockSize = "000100";
  EXPECT_EQ(CreateFileFromRam(x.f.session, kPath), kCreateOk);
  EXPECT_TRUE(SameBytes(x.Read("ram.dat"), x.Ram(0, 0x100)));
  EXPECT_EQ(x.f.peer.Commands().back(), "O");
  std::vector<std::string> c = x.f.peer.Commands();
  EXPECT_EQ(std::count(c.begin(), c.end(), "8000;"), 0);  // the device size is not sent
}

struct FailedUpload {
  const char* name;
  int format;
  void (*arrange)(TransferFixture&);
  const char* message;
  int result;
};

// Every upload that did not end as it should leaves the old file as it was and no partial
// or temporary file beside it.
TEST(CreateFileFromRam, AFailedUploadLeavesTheOldFile) {
  const FailedUpload cases[] = {
      {"silent programmer", 83, [](TransferFixture& x) { x.f.peer.muteAt = "O\r"; },
       "NO DATA UPLOADED (Wrong I/O format?)", kCreateFailed},
      {"silent format 16", 16, [](TransferFixture& x) { x.f.peer.muteAt = "O\r"; },
       "NO DATA UPLOADED (Wrong I/O format?)", kCreateFailed},
      {"silent half way", 83,
       [](TransferFixture& x) { x.f.peer.engine.config.silentAfterBytes = 2000; },
       "Programmer timeout", kCreateFailed},
      {"format 16 tail missing", 16,
       [](TransferFixture& x) { x.f.peer.engine.config.silentAfterBytes = 0x8000; },
       "Programmer timeout", kCreateFailed},
      {"format 16 wrong sum", 16,
       [](TransferFixture& x) { x.f.peer.engine.config.wrongUploadSum = true; }, "Sumcheck error",
       kCreateFailed},
      {"Esc", 83, [](TransferFixture& x) { x.f.console.When("Press Esc to Cancel", kEsc); },
       "Data Transfer Cancelled", kCreateCancelled},
  };
  for (const FailedUpload& c : cases) {
    SCOPED_TRACE(c.name);
    TransferFixture x;
    x.f.session.parameters.ioFormat = static_cast<int16_t>(c.format);
    x.Write("ram.dat", "old contents");
    c.arrange(x);
    EXPECT_EQ(CreateFileFromRam(x.f.session, kPath), c.result);
    EXPECT_TRUE(x.Saw(c.message)) << x.f.session.run.pendingMessage;
    EXPECT_FALSE(x.Saw("Data file created"));
    EXPECT_TRUE(SameBytes(x.Read("ram.dat"), "old contents"));
    EXPECT_EQ(x.Files(), std::vector<std::string>{"ram.dat"});
    // The kit paces the programmer again afterwards.
    EXPECT_TRUE(x.f.session.link.ports[0].flowControl);
  }
}

TEST(CreateFileCommand, RefusedOverwriteSendsNothing) {
  TransferFixture x;
  x.Write("ram.dat", "old contents");
  x.f.session.options.lastDataFile = kPath;
  x.f.console.When("Create File from RAM", kEnter);
  x.f.console.When("Data file already exists- overwrite?", kEsc);
  CreateFileCommand(x.f.session);
  for (const std::string& c : x.f.peer.Commands()) EXPECT_NE(c, "O");
  EXPECT_EQ(x.Read("ram.dat"), "old contents");
}

TEST(CreateFileCommand, SimulationModeRefuses) {
  TransferFixture x;
  x.f.session.run.simulationMode = kTrue;
  CreateFileCommand(x.f.session);
  EXPECT_TRUE(x.Saw("Operation not allowed in Simulation Mode"));
  EXPECT_EQ(x.f.session.run.helpItem, 569);
}

}  // namespace
