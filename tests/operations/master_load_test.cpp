// Load RAM from Master against the emulator engine on the fake clock: the single master of
// the universal programmer (type 5) and one master per set member on the gang module (type
// 10); every way a load can fail leaves RAM marked unknown.
#include "operations/master_load.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "operations/process_fixture.h"
#include "operations/task_sumcheck.h"
#include "support/screen_dump.h"

namespace {

using Commands = std::vector<std::string>;

// A fixture that remembers every text the screen showed.
struct MasterFixture {
  explicit MasterFixture(int type, std::vector<emu::FailRule> failures = {}) : f(type, failures) {
    f.session.run.currentTaskName = "OLD TASK";
    f.session.run.statusDataSource = "old.hex";
    f.session.run.statusSumcheck = "0000ABCD";
    f.console.onPresent = [this](const CellScreen& s) {
      for (const std::string& row : ScreenText(s)) shown += row + "\n";
    };
    f.peer.onWrite = [this](const std::string&) {
      const std::string& prompt = f.session.screen.statusPrompt;
      if (prompts.empty() || prompts.back() != prompt) prompts.push_back(prompt);
    };
  }
  // On the screen, or waiting for the main loop to show it.
  bool Saw(const std::string& text) const {
    return shown.find(text) != std::string::npos ||
           f.session.run.pendingMessage.find(text) != std::string::npos;
  }
  bool Sent(const std::string& command) const {
    Commands c = f.peer.Commands();
    return std::find(c.begin(), c.end(), command) != c.end();
  }
  std::string RamSumcheck() const {
    std::string s = emu::Sumcheck(f.peer.engine, 0);
    return s.substr(s.size() - static_cast<std::size_t>(ShownSumcheckDigits(f.session)));
  }
  void ExpectRamUnknown() const {
    EXPECT_EQ(f.session.run.statusDataSource, "?");
    EXPECT_EQ(f.session.run.statusSumcheck, "?");
    EXPECT_EQ(f.session.run.currentTaskName, "");
  }
  bool Prompted(const std::string& text) const {
    return std::find(prompts.begin(), prompts.end(), text) != prompts.end();
  }
  ProcessFixture f;
  std::string shown;
  std::vector<std::string> prompts;  // the status line prompt at each write to the programmer
};

TEST(LoadRamFromMaster, SingleMasterLoadsAndShowsTheRamSumcheck) {
  MasterFixture m(5);
  m.f.console.When("Insert master device to be loaded", kEnter);
  m.f.console.When("Master device loaded", kEnter);
  EXPECT_EQ(LoadRamFromMaster(m.f.session, false), kMasterLoaded);
  Commands c = m.f.peer.Commands();
  auto load = std::find(c.begin(), c.end(), "L");
  ASSERT_NE(load, c.end());
  EXPECT_EQ(*(load - 1), "X");  // old errors cleared before the prompt
  EXPECT_EQ(m.f.session.run.statusDataSource, "Master Device");
  EXPECT_EQ(m.f.session.run.statusSumcheck, m.RamSumcheck());
  EXPECT_TRUE(m.Saw("Sumcheck = " + m.RamSumcheck()));
  EXPECT_EQ(m.f.session.run.currentTaskName, "OLD TASK");
}

// The status line tells the operator each stage in the programmer's own words.
TEST(LoadRamFromMaster, StatusLinePromptsNameEachStage) {
  MasterFixture m(5);
  m.f.console.When("Insert master device to be loaded", kEnter);
  m.f.console.When("Master device loaded", kEnter);
  ASSERT_EQ(LoadRamFromMaster(m.f.session, false), kMasterLoaded);
  for (const char* prompt :
       {"   Setting up programmer...", "Loading master device (Esc to stop)...",
        "Calculating RAM sumcheck..."}) {
    EXPECT_TRUE(m.Prompted(prompt)) << prompt;
  }
  EXPECT_FALSE(m.Prompted("   Calculating RAM sumcheck..."));
}

TEST(LoadRamFromMaster, WithoutThePopUpOnlyTheStatusChanges) {
  MasterFixture m(5);
  m.f.session.options.sumcheckPopup = kFalse;
  m.f.console.When("Insert master device to be loaded", kEnter);
  EXPECT_EQ(LoadRamFromMaster(m.f.session, false), kMasterLoaded);
  EXPECT_FALSE(m.Saw("Master device loaded"));
  EXPECT_EQ(m.f.session.run.statusDataSource, "Master Device");
}

TEST(LoadRamFromMaster, CancelInTheInsertPromptSendsNothingMore) {
  MasterFixture m(5);
  m.f.console.When("Insert master device to be loaded", kEsc);
  EXPECT_EQ(LoadRamFromMaster(m.f.session, false), kMasterNotLoaded);
  EXPECT_EQ(m.f.peer.Commands().back(), "X");
  EXPECT_EQ(m.f.session.run.statusDataSource, "old.hex");
  EXPECT_EQ(m.f.session.run.currentTaskName, "OLD TASK");
}

struct FailureCase {
  const char* name;
  std::vector<emu::FailRule> failures;
  bool silentAfterLoad;
  bool escDuringLoad;
  const char* message;
};

// Each failure after "L" was sent: its message, and RAM marked unknown with no Task named.
TEST(LoadRamFromMaster, EveryFailureAfterTheLoadMarksRamUnknown) {
  const FailureCase cases[] = {
      {"programmer error", {{1, "", 0x24, 0}}, false, false, nullptr},
      {"silent programmer", {}, true, false, "Programmer timeout"},
      {"Esc during the load", {}, true, true, "Load cancelled"},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    MasterFixture m(5, c.failures);
    m.f.console.When("Insert master device to be loaded", kEnter);
    if (c.silentAfterLoad) m.f.peer.muteAt = "L";
    if (c.escDuringLoad) m.f.console.When("Loading master device", kEsc);
    m.f.console.When("Programmer timeout", kEnter);
    EXPECT_EQ(LoadRamFromMaster(m.f.session, false), kMasterNotLoaded);
    m.ExpectRamUnknown();
    if (c.message != nullptr) {
      SCOPED_TRACE(m.f.session.run.pendingMessage);
      EXPECT_TRUE(m.Saw(c.message));
    }
    if (c.failures.empty()) continue;
    Commands cmds = m.f.peer.Commands();
    auto load = std::find(cmds.begin(), cmds.end(), "L");
    ASSERT_NE(load, cmds.end());
    EXPECT_EQ(Commands(load, cmds.end()), (Commands{"L", "X"}));
    EXPECT_TRUE(m.Saw(ErrorTextFor(m.f.session, 0x24).text));
    EXPECT_EQ(m.f.session.protocol.lastProgrammerError, 0x24);
  }
}

TEST(LoadRamFromMaster, TaskSumcheckIsComparedPaddedToTheShownDigits) {
  MasterFixture good(5);
  good.f.console.When("Insert master device to be loaded", kEnter);
  good.f.session.options.sumcheckPopup = kFalse;
  // The emulator's RAM starts erased: the same load twice gives the same sumcheck.
  MasterFixture probe(5);
  probe.f.console.When("Insert master device to be loaded", kEnter);
  probe.f.session.options.sumcheckPopup = kFalse;
  ASSERT_EQ(LoadRamFromMaster(probe.f.session, false), kMasterLoaded);
  std::string expected = probe.f.session.run.statusSumcheck;
  std::string shortForm = expected.substr(expected.find_first_not_of('0'));
  EXPECT_EQ(LoadRamFromMaster(good.f.session, true, " " + shortForm + " "), kMasterLoaded);

  MasterFixture bad(5);
  bad.f.console.When("Insert master device to be loaded", kEnter);
  bad.f.console.When("Data sumcheck mismatch", kEnter);
  EXPECT_EQ(LoadRamFromMaster(bad.f.session, true, "1234"), kMasterNotLoaded);
  EXPECT_TRUE(bad.Saw("Specified in Task = 00001234"));
  bad.ExpectRamUnknown();
}

TEST(LoadMasterSockets, GangModuleLoadsOneMasterPerSetMember) {
  MasterFixture m(10);
  m.f.StartDevices(1);
  EXPECT_EQ(LoadRamFromMaster(m.f.session, false), kMasterLoaded);
  EXPECT_TRUE(m.Sent("L"));
  EXPECT_TRUE(m.Saw("Ready to load master device(s)"));
  EXPECT_EQ(m.f.session.run.statusDataSource, "Master Device");
  EXPECT_NE(m.f.session.run.statusSumcheck, "?");
}

TEST(LoadMasterSockets, LeavingBeforeAnyLoadIsNotLoaded) {
  MasterFixture m(10);
  m.f.StartDevices(0);
  EXPECT_EQ(LoadRamFromMaster(m.f.session, false), kMasterNotLoaded);
  EXPECT_FALSE(m.Sent("L"));
  EXPECT_EQ(m.f.session.run.currentTaskName, "OLD TASK");
}

TEST(LoadMasterSockets, AFailedSetLeavesRamUnknown) {
  MasterFixture m(10, {{1, "", 0x24, 0}});
  m.f.StartDevices(1);
  EXPECT_EQ(LoadRamFromMaster(m.f.session, false), kMasterNotLoaded);
  EXPECT_TRUE(m.Sent("L"));
  m.ExpectRamUnknown();
}

}  // namespace
