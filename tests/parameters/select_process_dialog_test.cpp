/*
 * Drives SelectProcessDialog directly with queued keys and compares the four flags it was given
 * with the expected ones. The flags are handed over as separate variables that the dialog changes
 * in place, so one Flags value serves as both input and result. A second test looks at the window
 * itself and at what remains after closing.
 */
#include <gtest/gtest.h>

#include "parameter_dialog_fixture.h"
#include "parameters/parameter_dialogs.h"
#include "screen/keys.h"
#include "screen/toolkit.h"

namespace {

// Groups the four flags so a table row compares as one value; the stream operator below makes a
// failed comparison readable.
struct Flags {
  Flag blank, illegal, program, verify;
  bool operator==(const Flags&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Flags& f) {
  return out << f.blank << "," << f.illegal << "," << f.program << "," << f.verify;
}
constexpr Flag T = kTrue, F = kFalse;

using SelectProcessTest = ParameterDialogTest;

TEST_F(SelectProcessTest, TheBoxesAndTheProgramVerifyCoupling) {
  // The ring has six stops: the four boxes, OK and Cancel. Five Ups from Blank pass Cancel, OK,
  // Verify and Program and stop on Illegal.
  const struct {
    const char* what;
    Flags before;
    std::vector<int> keys;
    Flags after;
  } cases[] = {
      {"Space toggles, Enter stores", {T, T, T, T}, {kSpace, kEnter}, {F, T, T, T}},
      {"Program off keeps Verify", {T, T, T, T}, {kTab, kTab, kSpace, kEnter}, {T, T, F, T}},
      {"Verify off clears Program",
       {T, T, T, T},
       {kDown, kDown, kDown, kSpace, kEnter},
       {T, T, F, F}},
      {"Program on sets Verify", {F, F, F, F}, {kDown, kDown, kSpace, kEnter}, {F, F, T, T}},
      {"Up goes back as Shift-Tab",
       {F, F, F, F},
       {kUp, kUp, kUp, kUp, kUp, kSpace, kEnter},
       {F, T, F, F}},
      {"OK stores", {F, F, F, F}, {kSpace, kUp, kUp, kSpace}, {T, F, F, F}},
      {"Esc changes nothing", {T, F, T, T}, {kSpace, kDown, kSpace, kEsc}, {T, F, T, T}},
      {"Cancel changes nothing", {T, F, T, T}, {kSpace, kUp, kSpace}, {T, F, T, T}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A name is planted before each run, so finding it empty afterwards proves that this call
    // blanked it.
    s.run.currentTaskName = "JOB 7";
    Flags f = c.before;
    for (int key : c.keys) t.console.Keys({key});
    SelectProcessDialog(s, f.blank, f.illegal, f.program, f.verify);
    EXPECT_EQ(f, c.after);
    EXPECT_EQ(s.run.currentTaskName, "");  // blanked whatever the user does
    EXPECT_TRUE(t.console.ScriptDone());
    EXPECT_FALSE(t.console.ranDry);
    EXPECT_EQ(s.screen.windowDepth, 0);
  }
}

TEST_F(SelectProcessTest, WindowHelpItemsAndArrowKeysOnlyWhileOpen) {
  Flags f{T, T, T, T};
  t.console.Keys({kDown, kEsc});
  SelectProcessDialog(s, f.blank, f.illegal, f.program, f.verify);
  EXPECT_EQ(WindowSize("Select Process"), std::make_pair(27, 10));
  EXPECT_TRUE(Shows("[X] Illegal Bit Check"));
  EXPECT_EQ(s.run.helpItem, 64);
  EXPECT_EQ(ScreenRow(t.console.shown, 25, 2, 50),
            "Press Space to toggle (X = ON); Tab for next item");
  // Once the dialog has closed these lookups must give 0 again, or its arrow keys would leak into
  // the next screen.
  EXPECT_EQ(NavigationKey(s, 3), 0);
  EXPECT_EQ(NavigationKey(s, 4), 0);
}

}  // namespace
