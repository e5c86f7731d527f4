// Fill, clear, fuse map fill, split and shuffle against the emulator engine on the fake clock:
// the command each profile sends after its set-up, the sumcheck that follows, the Fill RAM
// dialog, and the failures that leave the RAM undetermined.
#include "operations/ram_operations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "operations/process_fixture.h"
#include "screen/keys.h"
#include "support/screen_dump.h"
#include "support/test_session.h"

namespace {

using Commands = std::vector<std::string>;
using RamCommand = void (*)(Session&);

// The operator types the keys, one at a time, while the text is on the screen.
void TypeWhile(OperatorConsole& console, const std::string& text, const std::string& keys) {
  for (unsigned char c : keys) console.When(text, c);
}

// Commands from the first one equal to `from` to the end.
Commands From(const Commands& all, const std::string& from) {
  auto at = std::find(all.begin(), all.end(), from);
  return Commands(at, all.end());
}

struct ProfileCase {
  int type;
  RamCommand run;
  std::string dialogText;  // shown while the keys are typed
  std::string keys;        // typed into the dialog, then Enter
  Commands sent;           // from the first RAM command on: these, then the sumcheck set-up
  std::string done;
};

TEST(RamOperations, EachProfileSendsItsCommandAfterTheSetUpAndShowsTheNewSumcheck) {
  const ProfileCase cases[] = {
      {5,
       FillRamCommand,
       "Begin Address:",
       "001800\t000100\tFF",
       {"001800<", "000100;", "FF^"},
       "RAM Fill Complete"},
      {35, FillRamCommand, "Fill Value:", "A5", {"A5^"}, "RAM Fill Complete"},
      {70, FillRamCommand, "", "", {"^"}, "RAM Fill Complete"},
      {35, SplitRamCommand, "RAM Midpoint:", "8000", {"8000?"}, "RAM Split Complete"},
      {70, SplitRamCommand, "RAM Midpoint:", "8000", {"8000?"}, "RAM Split Complete"},
      {35, ShuffleRamCommand, "RAM Midpoint:", "8000", {"8000>"}, "RAM Shuffle Complete"},
      {70, ShuffleRamCommand, "RAM Midpoint:", "8000", {"8000>"}, "RAM Shuffle Complete"},
      {5, FillFuseMapCommand, "Fill Value:", "0", {"028]"}, "Fuse Map Fill Complete"},
      {5, FillFuseMapCommand, "Fill Value:", "1", {"128]"}, "Fuse Map Fill Complete"},
      {40, FillFuseMapCommand, "Fill Value:", "1", {"128]"}, "Fuse Map Fill Complete"},
  };
  for (const ProfileCase& c : cases) {
    SCOPED_TRACE("type " + std::to_string(c.type) + " " + c.sent.back());
    ProcessFixture f(c.type);
    ASSERT_TRUE(f.attached);
    emu::WriteRam(f.peer.engine, 0, "\x01\x02\x03\x04");  // split and shuffle move these
    TypeWhile(f.console, c.dialogText, c.keys);
    if (!c.dialogText.empty()) f.console.When(c.dialogText, kEnter);
    bool doneShown = false;
    f.console.onPresent = [&](const CellScreen& s) {
      doneShown = doneShown || ScreenPicture(s).find(c.done) != std::string::npos;
    };
    f.console.When(c.done, kEnter);
    f.session.run.statusDataSource = "cm.hex";
    c.run(f.session);

    Commands got = From(f.peer.Commands(), c.sent.front());
    ASSERT_GE(got.size(), c.sent.size());
    EXPECT_EQ(Commands(got.begin(), got.begin() + static_cast<long>(c.sent.size())), c.sent);
    // The set-up goes again before the sumcheck, except after split and shuffle.
    bool midpoint = c.run == SplitRamCommand || c.run == ShuffleRamCommand;
    EXPECT_EQ(got[c.sent.size()], midpoint ? "000000:" : "X");
    std::string sumcheck = f.session.capabilities.sumcheckCommand;
    EXPECT_EQ(got.back(), sumcheck.substr(0, sumcheck.find(' ')));
    EXPECT_EQ(f.session.run.statusSumcheck, emu::Sumcheck(f.peer.engine, 0));
    EXPECT_EQ(f.session.run.statusDataSource, "cm.hex");
    EXPECT_TRUE(doneShown);
    EXPECT_EQ(f.session.run.pendingMessage, "");
    EXPECT_TRUE(f.console.answers.empty());
  }
}

TEST(RamOperations, FillAndSplitChangeTheEmulatedRam) {
  ProcessFixture fill(35);
  TypeWhile(fill.console, "Fill Value:", "A5\r");
  fill.console.When("RAM Fill Complete", kEnter);
  FillRamCommand(fill.session);
  EXPECT_EQ(fill.peer.engine.ram[0], 0xA5);
  EXPECT_EQ(fill.peer.engine.ram.back(), 0xA5);

  ProcessFixture split(35);
  emu::WriteRam(split.peer.engine, 0, "aAbB");
  TypeWhile(split.console, "RAM Midpoint:", "2\r");
  split.console.When("RAM Split Complete", kEnter);
  SplitRamCommand(split.session);
  EXPECT_EQ(std::string(split.peer.engine.ram.begin(), split.peer.engine.ram.begin() + 4), "abAB");
}

// The dialog alone, on a session without a programmer. Fields: 1 begin, 2 size, 3 data,
// 4 OK, 5 Cancel.
TEST(FillRamDialog, BlankFieldsComeBackAndKeepTheDialogOpen) {
  TestSession t;
  t.session.screen.dialogColour = 112;
  FillRamValues v;
  t.console.Type("1800");
  t.console.Keys({kDown});  // Down moves on like Tab
  for (int i = 0; i < 6; ++i) t.console.Keys({kDelete});
  t.console.Keys({kDown});            // the blanked size comes back as 000000; the user stays in it
  t.console.Keys({kDown, kUp, kUp});  // at the begin address again
  t.console.Keys({kDown, kDown});
  t.console.Type("f");
  t.console.Keys({kEnter});
  ASSERT_EQ(FillRamDialog(t.session, v), 0);
  EXPECT_EQ(v.begin, "1800");
  EXPECT_EQ(v.size, "000000");
  EXPECT_EQ(v.data, "0F");  // upper case, padded to two digits
  EXPECT_TRUE(t.console.ScriptDone());
  EXPECT_FALSE(t.console.ranDry);

  // A field blanked and then accepted at once: put back, and the dialog goes on.
  TestSession u;
  FillRamValues w;
  u.console.Keys({kTab, kTab});
  for (int i = 0; i < 2; ++i) u.console.Keys({kDelete});
  int shown = 0;
  u.console.onPresent = [&](const CellScreen& s) {
    if (ScreenPicture(s).find("Fill Data:      00") != std::string::npos) ++shown;
  };
  u.console.Keys({kEnter});  // refused: "00" is back
  u.console.Keys({kEnter});
  ASSERT_EQ(FillRamDialog(u.session, w), 0);
  EXPECT_GT(shown, 0);
  EXPECT_EQ(w.data, "00");
  EXPECT_TRUE(u.console.ScriptDone());
}

TEST(FillRamDialog, EscAndCancelSendNothing) {
  for (int key : {kEsc, kShiftTab}) {  // Shift-Tab from the begin address reaches Cancel
    ProcessFixture f(5);
    f.console.When("Begin Address:", key);
    if (key == kShiftTab) f.console.When("Begin Address:", kEnter);
    FillRamCommand(f.session);
    Commands got = f.peer.Commands();
    EXPECT_TRUE(std::none_of(got.begin(), got.end(), [](const std::string& c) {
      return c.back() == '^' || c.back() == '<' || c == "X";
    }));
    EXPECT_TRUE(f.console.answers.empty());
  }
}

TEST(RamOperations, FailuresShowTheirMessageAndLeaveTheRamUndetermined) {
  struct Failure {
    const char* name;
    std::vector<emu::FailRule> rules;
    bool noDevice;
    bool stop;
    std::string message;
  };
  const Failure failures[] = {
      {"no device", {}, true, false, "No device selected"},
      {"fill data answered F",
       {{0, "A5^", 0x0B, 0}},
       false,
       false,
       "Programmer busy- command ignored ...\r... while sending FILL DATA to programmer"},
      {"Esc during the fill",
       {},
       false,
       true,
       "Operation Cancelled ...\r... while sending FILL DATA to programmer"},
  };
  for (const Failure& c : failures) {
    SCOPED_TRACE(c.name);
    ProcessFixture f(35, c.rules);
    if (c.noDevice) f.session.options.deviceName.clear();
    TypeWhile(f.console, "Fill Value:", "A5\r");
    if (c.stop) {
      f.peer.muteAt = "A5^";
      f.console.When("Filling RAM...", kEsc);
    }
    f.session.run.statusSumcheck = "1234";
    f.session.run.statusDataSource = "cm.hex";
    f.session.run.currentTaskName = "JOB";
    bool doneShown = false;
    f.console.onPresent = [&](const CellScreen& s) {
      doneShown = doneShown || ScreenPicture(s).find("Complete") != std::string::npos;
    };
    FillRamCommand(f.session);
    EXPECT_EQ(f.session.run.pendingMessage, c.message);
    EXPECT_FALSE(doneShown);
    Commands got = f.peer.Commands();
    if (c.noDevice) {
      EXPECT_EQ(std::count(got.begin(), got.end(), "A5^"), 0);
      EXPECT_EQ(f.session.run.statusSumcheck, "1234");  // nothing went out: RAM as it was
      continue;
    }
    EXPECT_EQ(f.session.run.statusSumcheck, "?");
    EXPECT_EQ(f.session.run.statusDataSource, "?");
    EXPECT_EQ(f.session.run.currentTaskName, "");
    EXPECT_EQ(f.peer.breaks, c.stop ? 1 : 0);
    // Nothing after the failed command but the error inquiry (or the break's ESC).
    Commands after = From(got, "A5^");
    EXPECT_EQ(after, c.stop ? Commands{"A5^"} : (Commands{"A5^", "X"}));
  }
}

TEST(RamOperations, FuseMapValuesAboveOneAreAskedAgain) {
  ProcessFixture f(40);
  TypeWhile(f.console, "Fill Value:", "7\r");
  TypeWhile(f.console, "Fill Value:", "1\r");
  f.console.When("Fuse Map Fill Complete", kEnter);
  FillFuseMapCommand(f.session);
  Commands got = f.peer.Commands();
  EXPECT_EQ(std::count(got.begin(), got.end(), "728]"), 0);
  EXPECT_EQ(std::count(got.begin(), got.end(), "128]"), 1);
  EXPECT_GE(f.console.bells, 1);
}

}  // namespace
