// Load RAM from Host: a scripted host on COM2 and the emulator engine on COM1, on the fake
// clock. What the host sends reaches the programmer's RAM, the host is paused and let go, and
// the checks come before anything is sent.
#include "transfer/host_download.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "link/serial_ports.h"
#include "support/fake_serial_device.h"
#include "transfer/load_finish.h"
#include "transfer/transfer_fixture.h"

namespace {

// The programmer on COM1 and a host on COM2.
struct HostFixture : TransferFixture {
  HostFixture() : TransferFixture(5), host(&f.clock) {
    Session& s = f.session;
    s.options.hostPortSettings = "COM2: 9600,N,8,1";
    s.parameters.ioFormat = 83;
    s.link.portPaths = {"/dev/ttyS0", "/dev/ttyS1"};
    auto programmer = s.link.makeDevice;
    auto hostDevice = host.Factory();
    std::string hostPath = s.link.portPaths[1];
    s.link.makeDevice = [=](const std::string& path) {
      return path == hostPath ? hostDevice(path) : programmer(path);
    };
    InitSerialPorts(s);
    ok = OpenSerialPort(s, kPortKindProgrammer, s.options.programmerPortSettings) == 0;
    s.run.programmerContacted = kTrue;
    s.run.openedProgrammerSettings = s.options.programmerPortSettings;
    KitFlowControlOn(s.link, 1, 20, 80, 17, 19);
  }
  // An Intel hex file of random RAM, as the emulator would upload it.
  std::string HexFile(uint32_t seed, uint32_t bytes) {
    TransferFixture source(5);
    source.FillRam(seed);
    source.f.peer.engine.blockSize = bytes;
    emu::EngineState copy = source.f.peer.engine;
    copy.ioFormat = 83;
    std::string sent = emu::Feed(copy, "O\r");
    image = source.Ram(0, bytes);
    return sent.substr(0, sent.size() - 3);
  }
  FakeSerialPeer host;
  std::string image;
  bool ok = false;
};

TEST(HostDownload, TheHostIsPausedAboveFiveHundredElevenBytesAndLetGoWhenDrained) {
  HostFixture x;
  ASSERT_TRUE(x.ok);
  std::string file = x.HexFile(7, 0x100);  // about 750 bytes, all at once
  ASSERT_GT(file.size(), 600u);
  x.f.session.options.hostCommand = "SEND FW";
  x.host.Reply("SEND FW\r", file);
  EXPECT_EQ(HostDownload(x.f.session, false, false), kLoadOk) << x.f.session.run.pendingMessage;
  EXPECT_EQ(x.host.written, "SEND FW\r\x13\x11");
  EXPECT_TRUE(x.Ram(0, 0x100) == x.image);
  EXPECT_EQ(x.f.session.run.statusDataSource, "Host: \"SEND FW\"");
  EXPECT_EQ(x.f.session.run.statusSumcheck, emu::Sumcheck(x.f.peer.engine, 0));
  std::vector<std::string> c = x.f.peer.Commands();
  EXPECT_NE(std::find(c.begin(), c.end(), "I"), c.end());
}

TEST(HostDownload, ABlankCommandSendsNothingToTheHost) {
  HostFixture x;
  std::string file = x.HexFile(8, 0x40);
  x.host.Send(file, {.delay = 1.0});  // the host starts by itself
  EXPECT_EQ(HostDownload(x.f.session, false, false), kLoadOk);
  EXPECT_EQ(x.host.written, "");
  EXPECT_EQ(x.f.session.run.statusDataSource, "Host Download");
}

TEST(HostDownload, RefusalsComeBeforeAnythingIsSent) {
  struct Case {
    const char* name;
    int16_t format;
    std::string hostSettings;
    const char* message;
  } cases[] = {
      {"format 16", 16, "COM2: 9600,N,8,1", "Format 16 not supported in Host Download"},
      {"same port", 83, "COM1: 9600,N,8,1", "Host Port cannot be same as Programmer Port"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HostFixture x;
    x.f.session.parameters.ioFormat = c.format;
    x.f.session.options.hostPortSettings = c.hostSettings;
    EXPECT_EQ(HostDownload(x.f.session, false, false), kLoadFailed);
    EXPECT_TRUE(x.Saw(c.message));
    for (const std::string& command : x.f.peer.Commands()) EXPECT_NE(command, "I");
    EXPECT_EQ(x.host.written, "");
  }
}

// A host port that cannot be opened ends the download like every other failure of it: a
// break to the programmer, no "I", nothing to the host.
TEST(HostDownload, AHostPortThatCannotBeOpenedEndsItWithABreak) {
  HostFixture x;
  x.f.session.options.hostPortSettings = "None";
  x.f.session.options.hostCommand = "GO";
  x.f.console.When("Host Port not enabled", kEnter);
  EXPECT_EQ(HostDownload(x.f.session, false, false), kLoadFailed);
  EXPECT_TRUE(x.Saw("Host Port not enabled")) << x.f.session.run.pendingMessage;
  EXPECT_EQ(x.f.peer.breaks, 1);
  for (const std::string& command : x.f.peer.Commands()) EXPECT_NE(command, "I");
  EXPECT_EQ(x.host.written, "");
}

TEST(HostDownload, EscDuringTheRelayBreaksAndCancels) {
  HostFixture x;
  x.f.session.run.statusDataSource = "old.hex";
  x.f.console.When("Downloading from host", kEsc);
  x.f.console.When("Data Transfer Cancelled", kEnter);
  EXPECT_EQ(HostDownload(x.f.session, false, false), kLoadCancelled);
  EXPECT_EQ(x.f.peer.breaks, 1);
  EXPECT_EQ(x.f.session.run.statusDataSource, "?");
  EXPECT_EQ(x.f.session.run.statusSumcheck, "?");
}

// The download's window is closed before its ending is reported: the programmer's error, a
// Task's sumcheck that does not match, or the pop-up with the sumcheck.
TEST(HostDownload, TheWindowClosesBeforeTheEndingIsReported) {
  const std::string badSum = ":0400000001020304F0\r\n:00000001FF\r\n";
  struct Case {
    const char* name;
    bool badFile;
    bool fromTask;
    const char* taskSumcheck;
    const char* message;
    int result;
  } cases[] = {
      {"programmer error", true, false, "", "Input data sumcheck error", kLoadProgrammerError},
      {"Task sumcheck differs", false, true, "99", "Data sumcheck mismatch", kLoadProgrammerError},
      {"pop-up", false, false, "", "Data transfer complete", kLoadOk},
      {"Task pop-up", false, true, "", "Task setup complete", kLoadOk},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HostFixture x;
    x.f.session.options.sumcheckPopup = kTrue;
    x.host.Send(c.badFile ? badSum : x.HexFile(10, 0x40), {.delay = 1.0});
    // The windows open while the message is on the screen: its own box only (an error raised
    // with no window open waits for the main loop instead).
    int depthWithMessage = -1;
    x.f.console.onPresent = [&](const CellScreen& screen) {
      std::string text;
      for (const std::string& row : ScreenText(screen)) text += row + "\n";
      x.shown += text;
      if (text.find(c.message) != std::string::npos) {
        depthWithMessage = std::max<int>(depthWithMessage, x.f.session.screen.windowDepth);
      }
    };
    x.f.console.When(c.message, kEnter);
    EXPECT_EQ(HostDownload(x.f.session, c.fromTask, false, c.taskSumcheck), c.result);
    EXPECT_TRUE(x.Saw(c.message)) << x.f.session.run.pendingMessage;
    EXPECT_LE(depthWithMessage, 1);
    EXPECT_EQ(x.f.session.screen.windowDepth, 0);
    if (c.fromTask && c.result == kLoadOk) {
      EXPECT_EQ(x.f.session.run.helpItem, help::kTaskSetupComplete);
    }
  }
}

// With the terminal flag the user first talks to the host: through the terminal program when
// one is set (it takes the ports meanwhile, and the programmer must answer again after it),
// else through the built-in terminal on the host port. The download goes on after either.
TEST(HostDownload, TheTerminalComesFirstThenTheDownloadGoesOn) {
  for (bool external : {true, false}) {
    SCOPED_TRACE(external ? "terminal program" : "built-in terminal");
    HostFixture x;
    Session& s = x.f.session;
    std::vector<std::string> children;
    bool programmerOpenDuringChild = true;
    if (external) {
      x.Write("TERM.EXE", "#!/bin/sh\n");
      s.options.terminalProgram = "T:\\TERM.EXE";
      s.terminal.runChild = [&](const std::string& path, int) {
        children.push_back(path);
        programmerOpenDuringChild = s.link.initialised;
        x.f.clock.Advance(5);
        return ChildRun{.started = true};
      };
    } else {
      x.f.console.When("Press Alt-F1 to return", 'r');
      x.f.console.When("Press Alt-F1 to return", kAltF1);
    }
    s.options.hostCommand = "GO";
    x.host.Reply("GO\r", x.HexFile(9, 0x40));
    EXPECT_EQ(HostDownload(s, false, true), kLoadOk) << s.run.pendingMessage;
    EXPECT_TRUE(x.Ram(0, 0x40) == x.image);
    if (external) {
      ASSERT_EQ(children.size(), 1u);
      EXPECT_EQ(children[0], x.dir + "/TERM.EXE");
      EXPECT_FALSE(programmerOpenDuringChild);
      EXPECT_EQ(x.host.written, "GO\r");
    } else {
      EXPECT_EQ(x.host.written.substr(0, 4), "rGO\r");
    }
  }
}

}  // namespace
