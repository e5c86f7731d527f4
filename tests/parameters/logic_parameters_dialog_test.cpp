/*
 * Runs the logic device dialog on scripted keys and checks what it shows, stores and leaves alone.
 * The programmer type given to Fresh decides whether the vector boxes exist, and accepted values
 * go to the parameter struct whose fields were passed in.
 */
#include <gtest/gtest.h>

#include "parameter_dialog_fixture.h"
#include "parameters/parameter_dialogs.h"
#include "screen/keys.h"

namespace {

using LogicParametersTest = ParameterDialogTest;

TEST_F(LogicParametersTest, VectorOptionsOnlyWhereOffered) {
  for (int type : {5, 40}) {
    SCOPED_TRACE(type);
    Fresh(type);
    t.console.Keys({kEsc});
    LogicParametersDialog(s, LogicFieldsOf(s.parameters));
    bool vectors = type == 5;
    EXPECT_EQ(WindowSize("Logic Device Parameters"), std::make_pair(43, vectors ? 17 : 10));
    EXPECT_TRUE(Shows("Fuse verify and functional test"));
    EXPECT_EQ(Shows("Vector Options"), vectors);
    EXPECT_EQ(Shows("DIP/LCC vector translation"), vectors);
  }
}

// Type 5: 1-3 verify options, 4-7 compensated, high-speed, serial, DIP/LCC, 8 OK, 9 Cancel.
TEST_F(LogicParametersTest, AcceptingStoresTheOptionAndTheBoxes) {
  Fresh(5);
  // Down moves the option from 0 to 1. The boxes for compensated, serial and DIP/LCC are toggled;
  // the double Tab passes high-speed, which keeps its value. Enter accepts from a box without
  // going to OK.
  t.console.Keys({kDown, kTab, kSpace, kTab, kTab, kSpace, kTab, kSpace, kEnter});
  LogicParametersDialog(s, LogicFieldsOf(s.parameters));
  const ProgrammingParameters& p = s.parameters;
  EXPECT_EQ(p.logicVerifyOption, 1);
  EXPECT_EQ(p.compensatedVectors, kFalse);
  EXPECT_EQ(p.highSpeedDrivers, kTrue);
  EXPECT_EQ(p.serialVectorTest, kTrue);
  EXPECT_EQ(p.dipLccTranslation, 0);
  EXPECT_EQ(s.run.statusSumcheck, "?");
}

TEST_F(LogicParametersTest, CancelAndHiddenVectorOptionsChangeNothing) {
  Fresh(5);
  t.console.Keys({kDown, kTab, kSpace, kEsc});
  LogicParametersDialog(s, LogicFieldsOf(s.parameters));
  EXPECT_EQ(s.parameters.logicVerifyOption, 0);
  EXPECT_EQ(s.parameters.compensatedVectors, kTrue);

  Fresh(40);
  ProgrammingParameters task;
  // Type 40 does not show these, so they must come back as set here although the dialog is
  // accepted.
  task.serialVectorTest = kTrue;
  task.dipLccTranslation = 0;
  task.compensatedVectors = kFalse;
  t.console.Keys({kUp, kEnter});  // wraps to the last option
  LogicParametersDialog(s, LogicFieldsOf(task));
  EXPECT_EQ(task.logicVerifyOption, 2);
  EXPECT_EQ(task.serialVectorTest, kTrue);
  EXPECT_EQ(task.dipLccTranslation, 0);
  EXPECT_EQ(task.compensatedVectors, kFalse);
  EXPECT_EQ(s.parameters.logicVerifyOption, 0);
}

}  // namespace
