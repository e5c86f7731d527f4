// Socket-set processing on the gang module and the Series 6000 against the emulator engine:
// the command stream of each set, every socket decoded and counted, the status merge, empty
// sockets and the socket window.
#include "operations/socket_set.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "operations/process_devices.h"
#include "operations/process_fixture.h"
#include "shell/main_screen.h"
#include "support/screen_dump.h"

namespace {

using Commands = std::vector<std::string>;

// One set: start text, ESC after the prompt, presence, status, error clear, then each
// operation with its status read (and "X" after the failing one).
Commands SetStream(int type, const Commands& ops, int failingOp) {
  Commands set;
  if (type == 10) {
    set = {"&", "<1B>", "DC]", "DF]", "X"};
  } else {
    set = {"_", "<1B>", "&", "DF]", "X"};
  }
  for (std::size_t i = 0; i < ops.size(); ++i) {
    set.push_back(ops[i]);
    set.push_back("DF]");
    if (static_cast<int>(i) + 1 == failingOp) set.push_back("X");
  }
  return set;
}

struct SocketCase {
  int type;
  Commands ops;
  int sockets;
};

TEST(SocketSet, EverySocketTypeCountsEachSocketByCategory) {
  const SocketCase cases[] = {
      {10, {"P"}, 8},
      {30, {"B", "T", "P"}, 30},
      {32, {"B", "T", "P"}, 30},
  };
  for (const SocketCase& c : cases) {
    SCOPED_TRACE("type " + std::to_string(c.type));
    int perSet = static_cast<int>(c.ops.size());
    // Set 2's program step fails on socket 3 only.
    ProcessFixture f(c.type, {{2 * perSet, "", 0x24, 3}});
    ASSERT_TRUE(f.attached);
    f.StartDevices(3);
    ProcessDevices(f.session, kChoiceSelected);
    Commands expected{"U"};
    if (c.type != 10) expected.push_back("(");
    Commands setup = ReferenceSetup(c.type, f.session.parameters);
    expected.insert(expected.end(), setup.begin(), setup.end());
    for (int set = 1; set <= 3; ++set) {
      Commands s = SetStream(c.type, c.ops, set == 2 ? perSet : 0);
      expected.insert(expected.end(), s.begin(), s.end());
    }
    expected.push_back(c.type == 10 ? "&" : "_");  // the last Start prompt, left with Esc
    EXPECT_EQ(f.peer.Commands(), expected);
    EXPECT_EQ(f.session.run.deviceCount, 3 * c.sockets);
    EXPECT_EQ(f.session.operations.resultCounts[1], 3 * c.sockets - 1);
    EXPECT_EQ(f.session.operations.resultCounts[5], 1);
    EXPECT_EQ(f.session.run.pendingMessage, "");
  }
}

TEST(SocketSet, GangCellsShowEachSocketsResult) {
  ProcessFixture f(10, {{1, "", 0x24, 3}});
  f.peer.engine.config.emptySockets = {6};
  f.StartDevices(1);
  ProcessDevices(f.session, kChoiceSelected);
  EXPECT_EQ(f.session.operations.socketResults[0], "PASS");
  EXPECT_EQ(f.session.operations.socketResults[2], "PROGRAM FAIL");
  EXPECT_EQ(f.session.operations.socketResults[5], "EMPTY");
  EXPECT_EQ(f.session.run.deviceCount, 7);
  EXPECT_EQ(f.session.operations.resultCounts[5], 1);
}

TEST(SocketSet, NoDevicesPresentCountsNothing) {
  ProcessFixture f(10);
  f.peer.engine.config.emptySockets = {1, 2, 3, 4, 5, 6, 7, 8};
  bool sawWindow = false;
  f.console.onPresent = [&](const CellScreen& s) {
    for (const std::string& row : ScreenText(s)) {
      if (row.find("NO DEVICES PRESENT") != std::string::npos) sawWindow = true;
    }
  };
  f.StartDevices(1);
  ProcessDevices(f.session, kChoiceSelected);
  EXPECT_TRUE(sawWindow);
  EXPECT_EQ(f.session.run.deviceCount, 0);
  EXPECT_EQ(f.peer.Commands().back(), "&");
}

TEST(SocketSet, StatusMergeKeepsTheFirstFailure) {
  ProcessFixture f(10);
  f.session.operations.socketCountA = 4;
  f.session.operations.socketCountB = 4;
  // The programmer's next answer: socket 1 now passes, socket 2 has a new failure.
  f.peer.engine.sockets = {0x01, 0x83, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01};
  int error = -1;
  std::string merged = ReadSocketStatus(f.session, "85 01 C1 01 01 01 01 01 ", false, error);
  EXPECT_EQ(error, 0);
  // Socket 1 keeps its program failure; socket 3's non-blank counts as a failure while blank
  // check is selected.
  EXPECT_EQ(merged, "85 83 C1 01 01 01 01 01 ");
  f.session.parameters.processBlankCheck = kFalse;
  merged = ReadSocketStatus(f.session, "85 01 C1 01 01 01 01 01 ", false, error);
  EXPECT_EQ(merged, "85 83 01 01 01 01 01 01 ");
}

TEST(SocketSet, GangLabelsNameSetsAndMembers) {
  ProcessFixture f(10);
  f.session.operations.socketCountA = 4;
  f.session.operations.socketCountB = 4;
  f.session.run.devicesPerSet = 2;
  for (std::size_t i = 0; i < 8; ++i) {
    f.session.operations.socketUsed[i] = true;
    f.session.operations.socketSumchecks[i] = "1234ABCD";
  }
  DrawSocketWindow(f.session, true, false);
  DrawSocketWindow(f.session, false, false);
  EXPECT_EQ(ScreenRow(f.session.cells, 15, 8, 21), " A1  1234ABCD ");
  EXPECT_EQ(ScreenRow(f.session.cells, 15, 25, 28), " A2 ");
  EXPECT_EQ(ScreenRow(f.session.cells, 15, 42, 45), " B1 ");
  EXPECT_EQ(ScreenRow(f.session.cells, 19, 59, 62), " D2 ");
}

// The columns of row `row` inside a module box (11..69) that carry the box's side line.
std::vector<int> DividerColumns(const CellScreen& cells, int row) {
  std::string text = ScreenRow(cells, row);
  std::vector<int> columns;
  for (int column = 11; column <= 69; ++column) {
    if (text[static_cast<std::size_t>(column - 1)] == text[9]) columns.push_back(column);
  }
  return columns;
}

TEST(SocketSet, SeriesSixThousandBoxesAreDividedPerSocket) {
  struct DividerCase {
    int sockets;
    std::vector<int> columns;
  };
  const DividerCase cases[] = {
      {1, {}},
      {4, {25, 40, 55}},
      {7, {18, 26, 34, 42, 50, 58}},  // w = 8: the last cell ends short of the box
      {15, {14, 18, 22, 26, 30, 34, 38, 42, 46, 50, 54, 58, 62, 66}},
  };
  for (const DividerCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.sockets) + " sockets");
    ProcessFixture f(30);
    f.session.operations.socketCountA = static_cast<int16_t>(c.sockets);
    f.session.operations.socketCountB = 4;
    DrawSocketWindow(f.session, true, false);
    EXPECT_EQ(DividerColumns(f.session.cells, 17), c.columns);
    EXPECT_EQ(DividerColumns(f.session.cells, 20), (std::vector<int>{25, 40, 55}));
    for (int column : c.columns) {
      EXPECT_EQ(f.session.cells.At(column, 17).attr, 23);
      EXPECT_NE(f.session.cells.At(column, 16).ch, f.session.cells.At(11, 16).ch);  // a tee
    }
  }
}

TEST(SocketSet, OperatorStartsTheSetOnTheProgrammer) {
  ProcessFixture f(10);
  f.peer.leverPresses = 1;
  std::string prompt;
  f.console.onPresent = [&](const CellScreen& s) {
    if (ScreenRow(s, 25).find("to begin") != std::string::npos) prompt = ScreenRow(s, 25, 2, 35);
  };
  f.console.When("to begin", kEsc);  // the second set is not started
  ProcessDevices(f.session, kChoiceSelected);
  EXPECT_EQ(f.session.run.deviceCount, 8);
  EXPECT_EQ(f.session.operations.resultCounts[1], 8);
  EXPECT_EQ(prompt, "Press Enter or push lever to begin");
}

// Buttons of the first set's prompt on row 24: "< Start >" from column 25, "< Exit >" from 45.
TEST(SocketSet, ClickOnAStartPromptButtonActsOnIt) {
  struct ClickCase {
    int column;
    int devices;
  };
  const ClickCase cases[] = {{25, 8}, {33, 8}, {45, 0}, {52, 0}, {35, 0}};  // 35: between them
  for (const ClickCase& c : cases) {
    SCOPED_TRACE("column " + std::to_string(c.column));
    ProcessFixture f(10);
    f.console.Click(c.column, 24);
    f.console.When("to begin", kEsc);
    ProcessDevices(f.session, kChoiceSelected);
    EXPECT_EQ(f.session.run.deviceCount, c.devices);
  }
}

TEST(SocketSet, StatusButtonComesOnACleanRow) {
  ProcessFixture f(30);
  std::string row;
  f.console.onPresent = [&](const CellScreen& s) {
    if (ScreenRow(s, 24).find("Status") != std::string::npos) row = ScreenRow(s, 24, 3, 78);
  };
  f.StartDevices(1);
  ProcessDevices(f.session, kChoiceSelected);
  std::string fill(1, static_cast<char>(kDesktopFill));
  auto pattern = [&](int n) {
    std::string p;
    for (int i = 0; i < n; ++i) p += fill;
    return p;
  };
  EXPECT_EQ(row, pattern(14) + "< Start >" + pattern(6) + "< Exit >" + pattern(6) +
                     "< F3=Status >" + pattern(20));
}

// Fifteen sockets a module: one-letter cells, and "IN PROGRESS" once below them while an
// operation runs, gone again at the next Start prompt.
TEST(SocketSet, NarrowCellsShowInProgressOnceBelowThem) {
  ProcessFixture f(30);
  bool duringSet = false;
  bool atPrompt = false;
  f.console.onPresent = [&](const CellScreen& s) {
    bool shown = ScreenRow(s, 21, 33, 43) == "IN PROGRESS";
    if (ScreenRow(s, 25).find("to begin") != std::string::npos) {
      atPrompt = atPrompt || shown;
    } else {
      duringSet = duringSet || shown;
    }
  };
  f.peer.muteAt = "P";  // the programming takes until the operator stops it
  f.console.When("to begin", kEnter);
  f.console.When("Press Esc to stop operation in progress" + std::string(30, ' '), kEsc);
  f.console.When("to begin", kEsc);
  ProcessDevices(f.session, kChoiceSelected);
  EXPECT_TRUE(duringSet);
  EXPECT_FALSE(atPrompt);
}

TEST(SocketSet, EscDuringAnOperationFailsTheWholeSet) {
  ProcessFixture f(10);
  f.peer.muteAt = "P";
  f.console.When("to begin", kEnter);
  // Pressed once the operation runs: the help marker is hidden then.
  f.console.When("Press Esc to stop operation in progress" + std::string(30, ' '), kEsc);
  f.console.When("to begin", kEsc);
  ProcessDevices(f.session, kChoiceSelected);
  EXPECT_EQ(f.peer.breaks, 1);
  EXPECT_EQ(f.session.run.deviceCount, 0);  // nothing decoded or counted
  EXPECT_EQ(f.session.protocol.lastProgrammerError, 255);
  EXPECT_EQ(f.session.run.pendingMessage,
            "Operation Cancelled ...\r... while sending PROGRAM COMMAND to programmer");
}

// A non-blank socket accepted by the operator: the set runs again without the blank check and
// the socket's 0xC1 then counts as a pass, like every other socket.
TEST(SocketSet, AcceptedNonBlankSocketRunsTheSetAgain) {
  ProcessFixture f(30, {{1, "", 0x22, 3}});  // the blank check finds socket 3 programmed
  f.console.When("to begin", kEnter);
  f.console.When("Device is non-blank", kEnter);
  f.console.When("to begin", kEsc);
  ProcessDevices(f.session, kChoiceSelected);
  std::vector<std::string> got = f.peer.Commands();
  ASSERT_GE(got.size(), 13u);
  const Commands expected = {"_", "<1B>", "&",   "DF]", "X",   "B", "DF]",
                             "X", "T",    "DF]", "P",   "DF]", "_"};
  EXPECT_EQ(Commands(got.end() - 13, got.end()), expected);
  EXPECT_EQ(f.session.operations.resultCounts[1], 30);
  EXPECT_EQ(f.session.run.deviceCount, 30);
  EXPECT_TRUE(f.console.answers.empty());
}

// Programming from the master: the data source is set up as the master socket and shown as
// "Master Device"; every socket is still processed and counted.
TEST(SocketSet, ProgramFromMasterNamesTheMasterAsDataSource) {
  ProcessFixture f(30);
  f.session.parameters.programFromMaster = kTrue;
  f.StartDevices(1);
  ProcessDevices(f.session, kChoiceSelected);
  Commands got = f.peer.Commands();
  EXPECT_NE(std::find(got.begin(), got.end(), "031]"), got.end());
  EXPECT_EQ(std::find(got.begin(), got.end(), "131]"), got.end());
  EXPECT_EQ(f.session.run.statusDataSource, "Master Device");
  EXPECT_EQ(f.session.run.deviceCount, 30);
}

// A master load: one master per set member, loaded with "L" alone, then the member sumchecks.
TEST(SocketSet, MasterLoadUsesOneSocketPerSetMember) {
  ProcessFixture f(30);
  f.session.operations.socketCountA = 15;
  f.session.operations.socketCountB = 15;
  f.session.run.devicesPerSet = 2;
  f.session.run.programmerContacted = kTrue;
  f.console.When("to begin", kEnter);
  f.console.When("to begin", kEsc);
  EXPECT_EQ(RunSocketSet(f.session, true), 0);
  Commands got = f.peer.Commands();
  EXPECT_NE(std::find(got.begin(), got.end(), "L"), got.end());
  for (const char* op : {"B", "T", "P", "V"}) {
    EXPECT_EQ(std::find(got.begin(), got.end(), op), got.end()) << op;
  }
  EXPECT_TRUE(f.session.operations.socketUsed[0]);
  EXPECT_TRUE(f.session.operations.socketUsed[1]);
  EXPECT_FALSE(f.session.operations.socketUsed[2]);
  EXPECT_EQ(f.session.run.statusDataSource, "Master Device");
}

TEST(SocketSet, NoSocketsInstalled) {
  ProcessFixture f(30);
  f.peer.engine.config.socketsA = 0;
  f.peer.engine.config.socketsB = 0;
  f.StartDevices(1);
  ProcessDevices(f.session, kChoiceSelected);
  EXPECT_EQ(f.session.run.pendingMessage, "No sockets installed");
}

}  // namespace
