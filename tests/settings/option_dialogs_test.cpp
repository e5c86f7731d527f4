// The system option dialogs driven by keys: programmer type, serial port settings, display
// type and preferences.
#include "settings/option_dialogs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen/display.h"
#include "screen/keys.h"
#include "screen/toolkit.h"
#include "session/startup_tables.h"
#include "settings/programmer_type_table.h"
#include "shell/startup_tables.h"
#include "support/test_session.h"

namespace {

// Fixture for the dialog tests. A test queues its keys first and then calls the dialog, which
// reads them and returns once it has closed, so results can be checked straight after the call.
struct OptionDialogsTest : ::testing::Test {
  TestSession t;
  // Bound to a member of t, so t has to stay declared above it.
  Session& s = t.session;
  void SetUp() override {
    BuildStartupTables(s);
    FillProgrammerTypeValid(s.tables);
    ApplyDisplayColours(s);
  }
  // Queues the keys one at a time in the given order. The last one must close the dialog,
  // otherwise the console runs dry and ExpectClosed reports it.
  void Script(const std::vector<int>& keys) {
    for (int key : keys) t.console.Keys({key});
  }
  // Checks that the dialog used exactly the scripted keys: none left over, no read past the end,
  // and no window still open. Cases in a loop share one session, so a leftover key or window would
  // spill into the next case.
  void ExpectClosed() {
    EXPECT_TRUE(t.console.ScriptDone());
    EXPECT_FALSE(t.console.ranDry);
    EXPECT_EQ(s.screen.windowDepth, 0);
  }
};

TEST_F(OptionDialogsTest, ProgrammerTypeListHoldsTheSelectableTypesInOrder) {
  // The numbers are type codes, not list positions: one Down from 5 gives 10, and one Down from 20
  // gives 30.
  const struct {
    const char* what;
    // When true, the list has an extra entry in front that stores 0; when false, Home lands on
    // type 5.
    bool withDefault;
    int16_t before;
    std::vector<int> keys;
    int16_t after;
  } cases[] = {
      {"starts on the current type", false, 40, {kEnter}, 40},
      {"next type", false, 5, {kDown, kEnter}, 10},
      {"Model 77K is never listed", false, 20, {kDown, kEnter}, 30},
      {"last type", false, 5, {kEnd, kEnter}, 75},
      {"Esc keeps the type", false, 5, {kDown, kDown, kEsc}, 5},
      {"Default first when asked for", true, 5, {kHome, kEnter}, 0},
      {"without Default the first is Omnix", false, 40, {kHome, kEnter}, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    int16_t type = c.before;
    Script(c.keys);
    ProgrammerTypeDialog(s, c.withDefault, type);
    ExpectClosed();
    EXPECT_EQ(type, c.after);
  }
}

// The port dialog starts on the port option in force; arrows move within a group, Tab to the
// next group, and only OK or Enter stores the copy.
TEST_F(OptionDialogsTest, PortSettingsWriteEachGroupAtItsPosition) {
  // The text has a fixed width of 16: four characters of port, a colon, the baud rate
  // right-aligned in five, then parity, data bits and stop bits after commas. From 9600, the
  // second rate, four Downs reach the sixth, 300, stored with two leading blanks. From 2400 three
  // Ups reach 19200, which fills all five places.
  const struct {
    const char* what;
    const char* before;
    std::vector<int> keys;
    const char* after;
  } cases[] = {
      {"Enter keeps the text", "COM1: 9600,N,8,1", {kEnter}, "COM1: 9600,N,8,1"},
      {"another port", "COM1: 9600,N,8,1", {kDown, kEnter}, "COM2: 9600,N,8,1"},
      {"a short baud rate keeps its blanks",
       "COM1: 9600,N,8,1",
       {kTab, kDown, kDown, kDown, kDown, kEnter},
       "COM1:  300,N,8,1"},
      {"the fastest rate", "COM2: 2400,E,7,2", {kTab, kUp, kUp, kUp, kEnter}, "COM2:19200,E,7,2"},
      {"ODD is stored as O",
       "COM1: 9600,N,8,1",
       {kTab, kTab, kDown, kDown, kEnter},
       "COM1: 9600,O,8,1"},
      {"data and stop bits",
       "COM1: 9600,N,8,1",
       {kTab, kTab, kTab, kDown, kTab, kUp, kEnter},
       "COM1: 9600,N,7,2"},
      {"no host port", "None: 9600,N,8,1", {kEnter}, "None: 9600,N,8,1"},
      {"Esc after changes",
       "COM1: 9600,N,8,1",
       {kDown, kTab, kDown, kTab, kDown, kEsc},
       "COM1: 9600,N,8,1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string settings = c.before;
    Script(c.keys);
    PortSettingsDialog(s, "Programmer Port", settings);
    ExpectClosed();
    EXPECT_EQ(settings, c.after);
  }
}

// Fields 1-3 port, 4-9 baud rate, 10-14 parity, 15-16 data bits, 17-18 stop bits.
TEST_F(OptionDialogsTest, PortSettingsShowTheOptionsInForce) {
  // The digits follow field order, so "None: 9600,N,8,1" has its ones at fields 3, 5, 10, 15 and
  // 18.
  const struct {
    const char* settings;
    const char* marks;  // one digit per option field, 1 when selected
  } cases[] = {
      {"None: 9600,N,8,1",
       "001"
       "010000"
       "10000"
       "10"
       "01"},
      {"COM2:  300,M,7,2",
       "010"
       "000001"
       "00001"
       "01"
       "10"},
      {"COM3: 9601,X,9,3",
       "000"
       "000000"
       "00000"
       "00"
       "00"},  // nothing matches
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.settings);
    std::string marks;
    int current = 0;
    // The states are read during a present, while the dialog is still open. Presents with fewer
    // than 20 fields are passed over, and later ones are ignored once marks is filled, so the
    // first complete form counts.
    t.console.onPresent = [&](const CellScreen&) {
      if (!marks.empty() || FieldCount(s) < 20) return;
      for (int f = 1; f <= 18; ++f) marks += FieldState(s, f) ? '1' : '0';
      current = CurrentField(s);
    };
    std::string settings = c.settings;
    Script({kEsc});
    PortSettingsDialog(s, "Host Port", settings);
    // The lambda holds references to marks and current, which end with this pass of the loop, so
    // it is removed before they go.
    t.console.onPresent = nullptr;
    ExpectClosed();
    EXPECT_EQ(marks, c.marks);
    // The focus is expected on the selected port, or on field 3 when neither of the first two is
    // marked. That covers "None" and also COM3, where no port matches.
    int port = c.marks[0] == '1' ? 1 : c.marks[1] == '1' ? 2 : 3;
    EXPECT_EQ(current, port);
    EXPECT_EQ(settings, c.settings);
  }
}

TEST_F(OptionDialogsTest, DisplayTypeDialog) {
  const struct {
    int16_t before;
    std::vector<int> keys;
    int16_t after;
  } cases[] = {
      {1, {kDown, kDown, kEnter}, 3},
      {3, {kDown, kEnter}, 4},
      {4, {kUp, kUp, kUp, kEsc}, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.before);
    // The dialog takes no value argument: it starts from this option and stores the choice back
    // into it, so each case sets it first.
    s.options.displayType = c.before;
    Script(c.keys);
    DisplayTypeDialog(s);
    ExpectClosed();
    EXPECT_EQ(s.options.displayType, c.after);
  }
}

// Check boxes 1-5 are Pop-Up Sumcheck, Beep After, Sound On, Family/Pinout and Right Button
// Help; Down and Up move between fields while the dialog is open, and only then.
TEST_F(OptionDialogsTest, PreferencesStoreTheTicksOnlyWhenAccepted) {
  // Each case starts from 10100. In the second, Space clears box 1, Down moves to box 2 and Space
  // ticks it, giving 01100. Up from box 1 lands on Cancel, so the Enter there drops the change
  // made by Space.
  const struct {
    const char* what;
    std::vector<int> keys;
    const char* flags;  // the five flags afterwards, 1 for true
  } cases[] = {
      {"Enter keeps them", {kEnter}, "10100"},
      {"Space ticks, Down moves", {kSpace, kDown, kSpace, kEnter}, "01100"},
      {"Tab moves as well", {kTab, kTab, kTab, kTab, kSpace, kEnter}, "10101"},
      {"Up wraps to Cancel", {kSpace, kUp, kEnter}, "10100"},
      {"Esc keeps them", {kSpace, kDown, kSpace, kEsc}, "10100"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SystemOptions& o = s.options;
    // Set again for each case, because an accepted case leaves its flags in the shared session.
    o.sumcheckPopup = kTrue;
    o.beepAfterOperations = kFalse;
    o.soundEnabled = kTrue;
    o.showFamilyPinout = kFalse;
    o.rightButtonHelp = kFalse;
    Script(c.keys);
    PreferencesDialog(s);
    ExpectClosed();
    std::string flags;
    // A value that is neither kTrue nor kFalse becomes '?', so a tick stored as some other number
    // fails the comparison.
    for (Flag f : {o.sumcheckPopup, o.beepAfterOperations, o.soundEnabled, o.showFamilyPinout,
                   o.rightButtonHelp}) {
      flags += f == kTrue ? '1' : f == kFalse ? '0' : '?';
    }
    EXPECT_EQ(flags, c.flags);
    // Both entries must be zero again after the dialog returns, whether it was accepted or left,
    // or the arrows would go on moving between fields elsewhere.
    EXPECT_EQ(s.screen.toolkit.navigationKeys[3], 0);
    EXPECT_EQ(s.screen.toolkit.navigationKeys[4], 0);
  }
}

TEST_F(OptionDialogsTest, UntickingSoundOnSilencesTheBeepsAtOnce) {
  Beep(s, 1);
  EXPECT_EQ(t.console.bells, 1);
  Script({kTab, kTab, kSpace, kEnter});
  PreferencesDialog(s);
  ExpectClosed();
  EXPECT_EQ(s.options.soundEnabled, kFalse);
  // Counted after the dialog has closed, so only the two calls below can change the number.
  int bells = t.console.bells;
  Beep(s, 1);
  Beep(s, 3);
  EXPECT_EQ(t.console.bells, bells);
}

}  // namespace
