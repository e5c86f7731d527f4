/*
 * Drives the general parameters dialog with scripted keys and checks the window it draws and the
 * values it leaves behind. Each test calls Fresh with a programmer type, which decides the fields
 * on offer and so the Tabs needed to reach one. The keys must be queued before the dialog is
 * called, since it returns only once accepted or cancelled. Accepted values land in the parameter
 * struct whose fields were handed in.
 */
#include <gtest/gtest.h>

#include "parameter_dialog_fixture.h"
#include "parameters/parameter_dialogs.h"
#include "screen/keys.h"

namespace {

using GeneralParametersTest = ParameterDialogTest;

void RunGeneral(Session& s) {
  GeneralParametersDialog(s, GeneralFieldsOf(s.parameters));
}

TEST_F(GeneralParametersTest, ShowsOnlyWhatTheProgrammerOffers) {
  const struct {
    int type;
    int width;
    int height;
    std::vector<std::string> shown;
    std::vector<std::string> hidden;
  } cases[] = {
      {5,
       61,
       16,
       {"Verify Passes", "Custom Commands", "Security Option:", "Reject Count",
        "Electronic ID Checking", "Bulk Erase of EE Devices", "Enable Special Data",
        "Continuity Checking"},
       {"Program/Verify from Master"}},
      {30,
       63,
       16,
       {"Verify Passes", "Security Option:", "Electronic ID Checking", "Program/Verify from Master",
        "Continuity Checking"},
       {"Reject Count", "Bulk Erase", "Enable Special Data"}},
      {35, 30, 14, {"Verify Passes", "Custom Commands"}, {"Security Option:", "Reject Count"}},
      {40, 61, 16, {"Verify Passes", "Security Option:", "Reject Count"}, {"Electronic ID"}},
      {70,
       61,
       11,
       {"Custom Commands", "Reject Count", "Electronic ID Checking"},
       {"Verify Passes", "Security Option:"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("type " + std::to_string(c.type));
    Fresh(c.type);
    t.console.Keys({kEsc});
    RunGeneral(s);
    EXPECT_EQ(WindowSize("General Parameters"), std::make_pair(c.width, c.height));
    for (const std::string& text : c.shown) EXPECT_TRUE(Shows(text)) << text;
    for (const std::string& text : c.hidden) EXPECT_FALSE(Shows(text)) << text;
  }
}

// Type 5: fields 1-2 verify passes, 3-5 custom commands, 6 security option, 7-8 reject
// count, 9-12 electronic ID, bulk erase, special data, continuity, then OK and Cancel.
void ChangeEverything(FakeConsole& console) {
  // The passes start at 2, so Down picks the other choice, 1. The two passes entries are one Tab
  // stop, hence a single Tab reaches command 1.
  console.Keys({kDown, kTab});  // One pass; on to command 1
  // Stored as DL A: outer spaces are dropped and the inner run shrinks to one.
  console.Type(" DL   A ");
  console.Keys({kTab, kTab, kTab});
  console.Type("12");
  console.Keys({kTab, kDown});  // Single Pulse
  // Toggles electronic ID, bulk erase, special data and continuity in turn. Focus stays on the
  // continuity box, field 12, and callers count their next Tabs from there.
  for (int k = 0; k < 4; ++k) console.Keys({kTab, kSpace});
}

TEST_F(GeneralParametersTest, AcceptingStoresEveryShownValue) {
  Fresh(5);
  ChangeEverything(t.console);
  t.console.Keys({kEnter});
  RunGeneral(s);
  const ProgrammingParameters& p = s.parameters;
  EXPECT_EQ(p.verifyPasses, 1);
  EXPECT_EQ(p.customCommands[0], "DL A");
  EXPECT_EQ(p.securityOption, 12);
  EXPECT_EQ(p.rejectCountOption, 1);
  EXPECT_EQ(p.electronicIdCheck, 0);
  EXPECT_EQ(p.bulkEraseEE, 1);
  EXPECT_EQ(p.enableSpecialData, kTrue);
  EXPECT_EQ(p.continuityCheck, kFalse);
  EXPECT_EQ(p.programFromMaster, kFalse);
  EXPECT_TRUE(t.console.ScriptDone());
}

TEST_F(GeneralParametersTest, CancelChangesNothingButTheTaskAndSumcheckAreForgotten) {
  for (int last : {kEsc, kTab}) {  // Esc, or Tab from the OK button to Cancel and Enter
    SCOPED_TRACE(last);
    Fresh(5);
    s.run.currentTaskName = "JOB 7";
    s.run.statusSumcheck = "1234ABCD";
    ChangeEverything(t.console);
    if (last == kTab) t.console.Keys({kTab, kTab});
    t.console.Keys({last == kTab ? kEnter : kEsc});
    RunGeneral(s);
    EXPECT_EQ(s.parameters.verifyPasses, 2);
    EXPECT_EQ(s.parameters.customCommands[0], "");
    EXPECT_EQ(s.parameters.securityOption, 0);
    EXPECT_EQ(s.parameters.electronicIdCheck, 1);
    EXPECT_EQ(s.parameters.continuityCheck, kTrue);
    // These two are cleared on both ways out, so the clearing must not depend on the dialog being
    // accepted.
    EXPECT_EQ(s.run.currentTaskName, "");
    EXPECT_EQ(s.run.statusSumcheck, "?");
    EXPECT_TRUE(t.console.ScriptDone());
  }
}

TEST_F(GeneralParametersTest, HiddenOptionsKeepTheirValues) {
  Fresh(35);  // verify passes and the commands only
  ProgrammingParameters& p = s.parameters;
  // These hold values other than the starting ones, so a dialog that wrote back fields it did not
  // show would be noticed.
  p.rejectCountOption = 1;
  p.electronicIdCheck = 0;
  p.bulkEraseEE = 1;
  p.securityOption = 77;
  p.programFromMaster = kTrue;
  p.continuityCheck = kFalse;
  p.enableSpecialData = kTrue;
  // Down changes the passes from 2 to 1, which proves that accepting did store something.
  t.console.Keys({kDown, kEnter});
  RunGeneral(s);
  EXPECT_EQ(p.verifyPasses, 1);
  EXPECT_EQ(p.rejectCountOption, 1);
  EXPECT_EQ(p.electronicIdCheck, 0);
  EXPECT_EQ(p.bulkEraseEE, 1);
  EXPECT_EQ(p.securityOption, 77);
  EXPECT_EQ(p.programFromMaster, kTrue);
  EXPECT_EQ(p.continuityCheck, kFalse);
  EXPECT_EQ(p.enableSpecialData, kTrue);
}

// Type 35: 1-2 verify passes, 3-5 commands, 6 OK, 7 Cancel.
TEST_F(GeneralParametersTest, CommandsCloseUpAndEnterMovesOn) {
  Fresh(35);
  t.console.Keys({kTab, kTab});  // command 2
  t.console.Type("X  D ");
  t.console.Keys({kTab});  // command 3: the gap before X D closes, focus to command 2
  t.console.Type("Y");
  // Enter inside a command moves on instead of accepting, so three Enters are needed from command
  // 2: to command 3, to OK, and the one that accepts.
  t.console.Keys({kEnter, kEnter});  // to command 3, then to OK
  t.console.Keys({kEnter});
  RunGeneral(s);
  EXPECT_EQ(s.parameters.customCommands, (std::array<std::string, 3>{"X D", "Y", ""}));
  EXPECT_TRUE(t.console.ScriptDone());
}

TEST_F(GeneralParametersTest, CommandsAloneBecomeTheFirstEntries) {
  Fresh(35);
  s.parameters.customCommands = {"", "", "P1 P"};
  // Enter on the verify passes accepts at once without visiting a command, so the gaps are closed
  // on accepting too, not only on leaving a field.
  t.console.Keys({kEnter});
  RunGeneral(s);
  EXPECT_EQ(s.parameters.customCommands, (std::array<std::string, 3>{"P1 P", "", ""}));
}

// Type 40: 1-2 verify passes, 3-5 commands, 6 security option, 7-8 reject count.
TEST_F(GeneralParametersTest, SecurityOptionBlankIsZeroAndTooLargeIsRefused) {
  const struct {
    const char* what;
    std::string typed;
    // Enters needed to close the dialog. 99999 is above 32767, so the first Enter only restores 7
    // and the second accepts it.
    int enters;
    int16_t stored;
  } cases[] = {
      {"blank", "", 1, 0},
      {"typed", "321", 1, 321},
      {"beyond 16 bits: the old value comes back", "99999", 2, 7},
      {"largest", "32767", 1, 32767},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh(40);
    s.parameters.securityOption = 7;
    // Four Tabs pass the three commands to the security option, and one Delete clears its single
    // digit 7.
    t.console.Keys({kTab, kTab, kTab, kTab, kDelete});
    t.console.Type(c.typed);
    for (int k = 0; k < c.enters; ++k) t.console.Keys({kEnter});
    RunGeneral(s);
    EXPECT_EQ(s.parameters.securityOption, c.stored);
    EXPECT_TRUE(t.console.ScriptDone());
    // With ScriptDone this fixes the count of Enters: keys left over mean the dialog closed early,
    // running dry means it refused once more than expected.
    EXPECT_FALSE(t.console.ranDry);
  }
}

TEST_F(GeneralParametersTest, EditsTheFieldsItIsGivenAndNothingElse) {
  Fresh(5);
  ProgrammingParameters task;
  task.verifyPasses = 1;
  task.customCommands = {"A", "B", ""};
  t.console.Keys({kUp, kTab});  // Two passes; command 1
  // Typing on arrival replaces the old A, giving Z and not AZ.
  t.console.Type("Z");
  t.console.Keys({kEnter, kEnter, kEnter, kEnter});  // through the commands, then accept
  GeneralParametersDialog(s, GeneralFieldsOf(task));
  EXPECT_EQ(task.verifyPasses, 2);
  EXPECT_EQ(task.customCommands, (std::array<std::string, 3>{"Z", "B", ""}));
  EXPECT_EQ(s.parameters.verifyPasses, 2);
  EXPECT_EQ(s.parameters.customCommands, (std::array<std::string, 3>{}));
  EXPECT_TRUE(t.console.ScriptDone());
}

TEST_F(GeneralParametersTest, HelpItemsAndPromptsFollowTheField) {
  const struct {
    // Counts Tab stops, not field numbers: each pair of choices is one stop, so OK, field 13, is
    // reached with 10 Tabs.
    int tabs;
    int16_t helpItem;
    const char* prompt;
  } cases[] = {
      {0, 221, "Use arrow keys to select; Tab for next item"},
      {1, 222, "Enter text; Tab for next item"},
      {4, 223, "Enter decimal number (digits 0-9); Tab for next item"},
      {5, 224, "Use arrow keys to select; Tab for next item"},
      {6, 225, "Press Space to toggle (X = ON); Tab for next item"},
      {9, 229, "Press Space to toggle (X = ON); Tab for next item"},
      {10, 10, "Press Enter to accept dialog; Tab for next item"},
      {11, 11, "Press Enter to cancel dialog; Tab for next item"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tabs);
    Fresh(5);
    for (int k = 0; k < c.tabs; ++k) t.console.Keys({kTab});
    t.console.Keys({kEsc});
    RunGeneral(s);
    EXPECT_EQ(s.run.helpItem, c.helpItem);
    std::string prompt = c.prompt;
    // The end column is inclusive: a prompt of 29 characters is read from column 2 to 30.
    EXPECT_EQ(ScreenRow(t.console.shown, 25, 2, 1 + static_cast<int>(prompt.size())), prompt);
  }
}

}  // namespace
