// RAM sumchecks against a scripted programmer: member sums cut to the digits shown, the whole
// RAM answer cut to its last digits, failures and the process set-up around them.
#include <gtest/gtest.h>

#include "link/programmer_profile.h"
#include "link/serial_kit.h"
#include "operations/operation_sequence.h"
#include "operations/process_devices.h"
#include "operations/process_fixture.h"
#include "session/session.h"
#include "session/startup_tables.h"
#include "shell/startup_tables.h"
#include "support/fake_serial_device.h"
#include "support/test_session.h"

namespace {

// Opens the fake port and sets the contacted flag by hand, so a test can call the sumcheck
// functions directly. The checks are EXPECT because gtest's ASSERT macros return from the function
// and cannot be used in a constructor.
struct SumcheckFixture {
  explicit SumcheckFixture(int type) {
    BuildStartupTables(session);
    session.options.programmerType = static_cast<int16_t>(type);
    EXPECT_TRUE(FillProgrammerCapabilities(type, session.capabilities));
    EXPECT_EQ(OpenFakeProgrammerPort(session, peer), 0);
    session.run.programmerContacted = kTrue;
  }
  // Must stay the first member: session refers into it and peer takes the address of its clock,
  // and members are initialised in the order they are declared.
  TestSession t;
  Session& session = t.session;
  FakeSerialPeer peer{&t.clock};
};

TEST(RamSumchecks, MemberSumsAddUpAndAreCutToTheDigitsShown) {
  struct Case {
    int digits;
    const char* sum;
    const char* member1;
  } cases[] = {{8, "00010000", "0000FFFF"}, {4, "0000", "FFFF"}};
  // The members 0000FFFF and 00000001 add up to 00010000. With eight digits the carry is visible;
  // with four the same sum shows as 0000 and the first member as FFFF.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.digits);
    SumcheckFixture f(10);  // the gang module always sums its members
    f.session.operations.socketCountA = 4;
    f.session.operations.socketCountB = 4;
    f.session.run.devicesPerSet = 2;
    f.session.options.sumcheckDigits = static_cast<int16_t>(c.digits);
    // Rules are tried in order: the specific answers come before the catch-all.
    f.peer.Reply("012F]\r", "0000FFFF>\r\n");
    f.peer.Reply("022F]\r", "00000001>\r\n");
    f.peer.Reply("\r", ">\r\n", {.repeat = true});
    ASSERT_EQ(SendProcessSetup(f.session, false), 0) << f.session.run.pendingMessage;
    EXPECT_EQ(f.session.run.statusSumcheck, c.sum);
    EXPECT_EQ(f.session.operations.socketSumchecks[0], c.member1);
    // Sockets 3 to 8 repeat the members in turn.
    EXPECT_EQ(f.session.operations.socketSumchecks[2], c.member1);
    // With two devices per set the even indexes hold member 1 and the odd ones member 2, so index
    // 7 must equal index 1.
    EXPECT_EQ(f.session.operations.socketSumchecks[7], f.session.operations.socketSumchecks[1]);
    // Searched as one string, so the member queries must follow the set-up command in this order
    // with nothing sent in between.
    EXPECT_NE(f.peer.written.find("027]\r012F]\r022F]\r"), std::string::npos) << f.peer.written;
  }
}

TEST(RamSumchecks, WholeRamAnswerKeepsItsLastDigits) {
  SumcheckFixture f(30);
  f.session.options.sumcheckDigits = 6;
  // The answer has eight digits and six are shown, so the leading 12 is dropped.
  f.peer.Reply("S\r", "12345678>\r\n");
  ASSERT_EQ(QueryRamSumcheck(f.session, 0), 0);
  EXPECT_EQ(f.session.run.statusSumcheck, "345678");
}

TEST(RamSumchecks, FailedSumcheckShowsTheErrorAndUnknownSum) {
  SumcheckFixture f(35);
  f.session.protocol.errorTable[0x05] = {"Programmer RAM self-test failed", 0, 1205};
  // The F answer makes the query send X for the error code; its 05 picks the table entry above,
  // whose text starts the message and whose 1205 becomes the help item.
  f.peer.Reply("S\r", "F\r\n");
  f.peer.Reply("X\r", "05>\r\n");
  EXPECT_EQ(QueryRamSumcheck(f.session, 0), 4);
  EXPECT_EQ(f.session.run.statusSumcheck, "?");
  EXPECT_EQ(f.session.run.pendingMessage,
            "Programmer RAM self-test failed ...\r... while sending RAM sumcheck command");
  EXPECT_EQ(f.session.run.helpItem, 1205);
}

TEST(RamSumchecks, SimulationGivesZeros) {
  SumcheckFixture f(35);
  f.session.run.simulationMode = kTrue;
  ASSERT_EQ(QueryRamSumcheck(f.session, 0), 0);
  EXPECT_EQ(f.session.run.statusSumcheck, "000000");
  // The port is open here, so an empty stream shows that simulation answers before anything is
  // sent.
  EXPECT_TRUE(f.peer.written.empty());
}

// A set programmer without socket status counts what "/" says was processed.
TEST(RamSumchecks, SetOfTwoOnTheEpromModuleCountsBothDevices) {
  ProcessFixture f(45);
  f.session.parameters.setSize = 2;
  f.StartDevices(2);
  ProcessDevices(f.session, kChoiceSelected);
  EXPECT_EQ(f.session.run.deviceCount, 4);
  EXPECT_EQ(f.session.operations.resultCounts[1], 4);
  std::vector<std::string> got = f.peer.Commands();
  EXPECT_EQ(std::vector<std::string>(got.end() - 4, got.end()),
            (std::vector<std::string>{"B", "2T", "2P", "/"}));
}

}  // namespace

namespace {

// F3 at the Start prompt of a set: the member sumchecks are taken again and listed per socket.
TEST(RamSumchecks, F3AtTheStartPromptListsSocketSumchecks) {
  ProcessFixture f(45);
  f.session.parameters.setSize = 2;
  f.console.When("to begin", kEnter);
  f.console.When("F3=Sumchecks", kF3);
  f.console.When("Individual Socket Status", kEnter);
  f.console.When("to begin", kEsc);
  std::vector<std::string> shown;
  // The rows are collected at each screen update because the socket window is closed again before
  // ProcessDevices returns.
  f.console.onPresent = [&](const CellScreen& s) {
    for (const std::string& row : ScreenText(s)) {
      std::size_t at = row.find("Socket #0");
      if (at != std::string::npos) shown.push_back(row.substr(at, 40));
    }
  };
  ProcessDevices(f.session, kChoiceSelected);
  std::vector<std::string> got = f.peer.Commands();
  // After three zero values each set member is asked for its own sum, 1S and 2S, instead of one
  // plain S.
  std::vector<std::string> tail(got.end() - 6, got.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"<1B>", "000000:", "000000;", "000000<", "1S", "2S"}));
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.front().substr(0, 10), "Socket #01");
  EXPECT_NE(shown.front().find("Sumcheck = " + f.session.operations.socketSumchecks[0]),
            std::string::npos)
      << shown.front();
  EXPECT_EQ(f.session.operations.socketSumchecks[0].size(), 6u);
}

}  // namespace
