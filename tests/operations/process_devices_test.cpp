// Processing sessions of every programmer type against the emulator engine: the command
// stream, the counts by category, the Start prompt, stop keys, silence and refusals.
#include "operations/process_devices.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "operations/process_fixture.h"
#include "settings/session_log.h"
#include "support/screen_dump.h"

namespace {

using Commands = std::vector<std::string>;

bool BlankCheckInProgram(int type) {
  return type == 5 || type == 10 || type == 15 || type == 20;
}
bool SetMode(const Session& session) {
  return session.capabilities.setProgramming != kFalse;
}

// The operations of one device: "B", the illegal bit check and "P" with the set prefix, or
// only "P" where the programmer blank-checks while programming.
Commands DeviceOperations(const Session& session, int type) {
  std::string prefix = SetMode(session) ? "1" : "";
  if (BlankCheckInProgram(type)) return {prefix + "P"};
  Commands ops{"B"};
  if (session.parameters.processIllegalBitCheck != kFalse) ops.push_back(prefix + "T");
  ops.push_back(prefix + "P");
  return ops;
}

// The stream of a session of `devices` devices whose device number `failing` (from 1) fails
// at its program step.
Commands ExpectedStream(const Session& session, int type, int devices, int failing) {
  Commands all{"U"};
  if (type == 30 || type == 32) all.push_back("(");
  all.push_back("X");
  Commands setup = ReferenceSetup(type, session.parameters);
  all.insert(all.end(), setup.begin(), setup.end());
  for (int d = 1; d <= devices; ++d) {
    Commands ops = DeviceOperations(session, type);
    all.insert(all.end(), ops.begin(), ops.end());
    if (d == failing) all.push_back("X");
    if (SetMode(session)) all.push_back("/");
  }
  return all;
}

constexpr int kTypes[] = {5, 10, 15, 20, 30, 32, 35, 40, 42, 45, 50, 55, 60, 65, 70, 75};
constexpr int kProgramFail = 0x24;  // category 5 in every model's CM.ERR section

TEST(ProcessDevices, EveryTypeRunsSetupThenEachDeviceAndCountsByCategory) {
  for (int type : kTypes) {
    SCOPED_TRACE("type " + std::to_string(type));
    ProcessFixture probe(type);
    // The socket-set programmers run their own loop (socket_set_test.cpp).
    if (probe.session.capabilities.socketStatus != kFalse) continue;
    int perDevice = static_cast<int>(DeviceOperations(probe.session, type).size());
    // Device 2 fails at its last operation, the program step.
    ProcessFixture f(type, {{2 * perDevice, "", kProgramFail, 0}});
    ASSERT_TRUE(f.attached);
    f.StartDevices(3);
    ProcessDevices(f.session, kChoiceSelected);
    EXPECT_EQ(f.peer.Commands(), ExpectedStream(f.session, type, 3, 2));
    if (f.session.capabilities.socketStatus == kFalse) {
      EXPECT_EQ(f.session.run.deviceCount, 3);
      EXPECT_EQ(f.session.operations.resultCounts[1], 2);
      EXPECT_EQ(f.session.operations.resultCounts[5], 1);
    }
    EXPECT_EQ(f.session.run.pendingMessage, "");
    EXPECT_EQ(f.session.protocol.lastProgrammerError, kProgramFail);
  }
}

TEST(ProcessDevices, PassTotalLineAndLastDeviceBox) {
  ProcessFixture f(35, {{2, "", kProgramFail, 0}});
  f.StartDevices(2);
  std::vector<std::string> passTotals;
  f.console.onPresent = [&](const CellScreen& s) {
    passTotals.push_back(ScreenRow(s, 11, 20, 44));
  };
  ProcessDevices(f.session, kChoiceSelected);
  EXPECT_EQ(passTotals.back(), "Pass: 00001  Total: 00002");
  EXPECT_EQ(f.session.run.deviceCount, 2);
}

TEST(ProcessDevices, SingleOperationCommandsForceTheirOperationsForTheSessionOnly) {
  struct Case {
    int choice;
    Commands ops;
  } cases[] = {
      {kChoiceBlankCheck, {"B"}},
      {kChoiceIllegalBitCheck, {"T"}},
      {kChoiceProgramVerify, {"P"}},
      {kChoiceVerify, {"V"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.choice);
    ProcessFixture f(35);
    f.session.run.currentTaskName = "JOB";
    ProgrammingParameters before = f.session.parameters;
    f.StartDevices(1);
    ProcessDevices(f.session, c.choice);
    Commands got = f.peer.Commands();
    ASSERT_GE(got.size(), c.ops.size());
    EXPECT_EQ(Commands(got.end() - static_cast<long>(c.ops.size()), got.end()), c.ops);
    EXPECT_EQ(f.session.parameters.processBlankCheck, before.processBlankCheck);
    EXPECT_EQ(f.session.parameters.processProgram, before.processProgram);
    EXPECT_EQ(f.session.parameters.processVerify, before.processVerify);
    EXPECT_EQ(f.session.run.currentTaskName, "");
    EXPECT_EQ(f.session.operations.resultCounts[1], 1);
  }
}

TEST(ProcessDevices, RefusalsBeforeAnyContact) {
  {
    ProcessFixture f(35);
    f.session.options.logEnabled = kTrue;
    f.session.options.logFileName = "";
    ProcessDevices(f.session, kChoiceSelected);
    EXPECT_EQ(f.session.run.pendingMessage,
              "Session data logging enabled with no log file specified");
    EXPECT_TRUE(f.peer.Commands().empty());
  }
  {
    ProcessFixture f(60);
    f.session.parameters.processIllegalBitCheck = kTrue;
    ProcessDevices(f.session, kChoiceSelected);
    EXPECT_EQ(f.session.run.pendingMessage, "Illegal bit check not allowed on 616 28-6870X Module");
    EXPECT_TRUE(f.peer.Commands().empty());
    EXPECT_EQ(f.session.parameters.processIllegalBitCheck, kTrue);
  }
  {
    ProcessFixture f(35);
    f.session.options.deviceName.clear();
    f.StartDevices(1);
    ProcessDevices(f.session, kChoiceSelected);
    EXPECT_EQ(f.session.run.pendingMessage, "No device selected");
    EXPECT_EQ(f.session.run.deviceCount, 0);
  }
  {
    ProcessFixture f(45);
    f.session.parameters.setSize = 9;
    f.StartDevices(1);
    ProcessDevices(f.session, kChoiceSelected);
    EXPECT_EQ(f.session.run.pendingMessage,
              "Number of physical devices in a set cannot exceed number of sockets");
  }
  {
    ProcessFixture f(10);
    f.session.options.deviceName = "INTEL 27C210";
    f.StartDevices(1);
    ProcessDevices(f.session, kChoiceSelected);
    EXPECT_EQ(f.session.run.pendingMessage, "Device \"INTEL 27C210\" not supported on Gangset");
  }
}

TEST(ProcessDevices, EscAtTheFirstStartPromptEndsWithoutCounts) {
  ProcessFixture f(35);
  f.StartDevices(0);
  ProcessDevices(f.session, kChoiceSelected);
  EXPECT_EQ(f.session.run.deviceCount, 0);
  EXPECT_EQ(f.session.run.pendingMessage, "");
  Commands got = f.peer.Commands();
  EXPECT_EQ(got.back(), "S");  // the whole-RAM sumcheck ends the set-up; no operation sent
}

TEST(ProcessDevices, EscDuringAnOperationBreaksAndComesBackToStart) {
  ProcessFixture f(35);
  f.peer.muteAt = "P";
  f.console.When("Press Enter to begin", kEnter);
  f.console.When("Press Esc to stop operation in progress", kEsc);
  f.console.When("Press Enter to begin", kEsc);
  ProcessDevices(f.session, kChoiceSelected);
  EXPECT_EQ(f.peer.breaks, 1);
  EXPECT_EQ(f.session.run.deviceCount, 0);
  EXPECT_EQ(f.session.run.pendingMessage,
            "Operation Cancelled ...\r... while sending PROGRAM COMMAND to programmer");
  Commands got = f.peer.Commands();
  // ESC after the break takes the programmer out of the interrupted operation.
  EXPECT_EQ(Commands(got.end() - 4, got.end()), (Commands{"B", "T", "P", "<1B>"}));
}

TEST(ProcessDevices, SilentProgrammerEndsTheSessionWithTimeout) {
  ProcessFixture f(35);
  f.peer.muteAt = "P";
  f.peer.breakRevives = false;
  f.StartDevices(2);
  ProcessDevices(f.session, kChoiceSelected);
  EXPECT_EQ(f.session.run.pendingMessage,
            "Timeout ...\r... while sending PROGRAM COMMAND to programmer");
  EXPECT_EQ(f.session.run.deviceCount, 0);
}

TEST(ProcessDevices, ErrorCodeWithoutCategoryEndsTheSession) {
  ProcessFixture f(35, {{2, "", 0x77, 0}});  // no entry for 77
  f.StartDevices(2);
  ProcessDevices(f.session, kChoiceSelected);
  EXPECT_EQ(f.session.run.pendingMessage, "Unknown Error Response (77)");
  EXPECT_EQ(f.session.run.helpItem, 502);
  EXPECT_EQ(f.session.run.deviceCount, 1);
  EXPECT_EQ(f.peer.Commands().back(), "X");
}

TEST(ProcessDevices, NonBlankDeviceAcceptedRunsAgainWithoutBlankCheck) {
  ProcessFixture f(5, {{1, "", 0x20, 0}});
  f.session.protocol.errorTable[0x20] = {"Device is not blank", 3, 1103};
  f.session.parameters.processProgram = kFalse;  // B, T, V on the Omnix
  f.console.When("Press Enter to begin", kEnter);
  f.console.When("Device is non-blank", kEnter);
  f.console.When("Press Enter to begin", kEsc);
  ProcessDevices(f.session, kChoiceSelected);
  Commands got = f.peer.Commands();
  ASSERT_GE(got.size(), 6u);
  EXPECT_EQ(Commands(got.end() - 6, got.end()), (Commands{"B", "X", "022B]", "T", "V", "022A]"}));
  EXPECT_EQ(f.session.operations.resultCounts[1], 1);
  EXPECT_EQ(f.session.run.deviceCount, 1);
}

TEST(ProcessDevices, ClickOnStartStartsTheDevice) {
  ProcessFixture f(35);
  f.console.Click(27, 20);  // on "< Start >"
  f.console.When("to begin", kEsc);
  ProcessDevices(f.session, kChoiceSelected);
  EXPECT_EQ(f.session.run.deviceCount, 1);
  EXPECT_EQ(f.peer.Commands().back(), "P");
}

TEST(ProcessDevices, SimulationCountsWithoutTheLine) {
  ProcessFixture f(35);
  f.session.run.simulationMode = kTrue;
  f.StartDevices(20);
  ProcessDevices(f.session, kChoiceSelected);
  EXPECT_TRUE(f.peer.Commands().empty());
  EXPECT_EQ(f.session.run.deviceCount, 20);
  int32_t total = 0;
  for (int32_t c : f.session.operations.resultCounts) total += c;
  EXPECT_EQ(total, 20);
}

}  // namespace

namespace {

TEST(ProcessDevices, SessionEndWritesTheLogEntryWithTheCounts) {
  std::string path = std::string(CHIPMATE_BINARY_DIR) + "/process_devices_test.log";
  std::remove(path.c_str());
  ProcessFixture f(35, {{6, "", kProgramFail, 0}});  // device 2's program step
  f.session.options.logEnabled = kTrue;
  f.session.options.logFileName = path;
  f.StartDevices(3);
  ProcessDevices(f.session, kChoiceSelected);
  ASSERT_EQ(f.session.operations.resultCounts[5], 1);
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find(LogCountsLine(f.session.operations.resultCounts)), std::string::npos)
      << text.str();
  EXPECT_NE(text.str().find("AMD AM27C256"), std::string::npos);
  std::remove(path.c_str());
}

TEST(ProcessDevices, NoLogEntryWithoutDevices) {
  std::string path = std::string(CHIPMATE_BINARY_DIR) + "/process_devices_empty.log";
  std::remove(path.c_str());
  ProcessFixture f(35);
  f.session.options.logEnabled = kTrue;
  f.session.options.logFileName = path;
  f.StartDevices(0);
  ProcessDevices(f.session, kChoiceSelected);
  EXPECT_FALSE(std::ifstream(path).good());
}

}  // namespace
