#include <gtest/gtest.h>

#include "parameter_dialog_fixture.h"
#include "parameters/parameter_dialogs.h"
#include "screen/keys.h"

namespace {

using MemoryParametersTest = ParameterDialogTest;

void RunMemory(Session& s) {
  MemoryParametersDialog(s, MemoryFieldsOf(s.parameters));
}

TEST_F(MemoryParametersTest, ShowsOnlyWhatTheProgrammerOffers) {
  const struct {
    int type;
    int width;
    int height;
    bool setSize, ramFill, byteSwap;
  } cases[] = {
      {5, 53, 14, false, true, true},   {10, 53, 15, true, true, true},
      {30, 53, 15, true, false, true},  {35, 34, 14, false, false, false},
      {45, 34, 15, true, false, false}, {55, 34, 14, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("type " + std::to_string(c.type));
    Fresh(c.type);
    t.console.Keys({kEsc});
    RunMemory(s);
    EXPECT_EQ(WindowSize("Memory Device Parameters"), std::make_pair(c.width, c.height));
    EXPECT_EQ(Shows("Set Size:"), c.setSize);
    EXPECT_EQ(Shows("Automatic RAM Fill"), c.ramFill);
    EXPECT_EQ(Shows("Odd/Even Byte Swap"), c.byteSwap);
    for (const char* label : {"Word Width:   8", "I/O Offset:   FFFFFFFF", "I/O Begin:    000000",
                              "I/O Block:    000000", "Begin RAM:    000000",
                              "Begin Device: 000000", "Device Block: 000000"})
      EXPECT_TRUE(Shows(label)) << label;
  }
}

// Type 35: 1 word width, 2 I/O offset, 3 I/O begin, 4 I/O block, 5 begin RAM, 6 begin
// device, 7 device block, 8 OK, 9 Cancel.
TEST_F(MemoryParametersTest, AClearedOffsetComesBackAsFfffffffAndOkIsRefusedOnce) {
  Fresh(35);
  s.parameters.ioOffset = "00001000";
  t.console.Keys({kTab});
  for (int k = 0; k < 8; ++k) t.console.Keys({kDelete});
  t.console.Keys({kEnter});  // refused: the offset is put back, the dialog stays
  t.console.Keys({kEnter});
  RunMemory(s);
  EXPECT_EQ(s.parameters.ioOffset, "FFFFFFFF");
  EXPECT_TRUE(Shows("I/O Offset:   FFFFFFFF"));
  EXPECT_TRUE(t.console.ScriptDone());
  EXPECT_FALSE(t.console.ranDry);
}

// Type 10: 1 set size, 2 word width, 3 I/O offset, 4 I/O begin, ...
TEST_F(MemoryParametersTest, ZeroSizesAreReplacedAndHexIsPadded) {
  Fresh(10);
  t.console.Type("0");
  t.console.Keys({kTab});  // set size 0 becomes 1; the user stays in the field
  t.console.Keys({kTab});
  t.console.Type("0");
  t.console.Keys({kTab, kTab});  // word width 0 becomes 8
  t.console.Type("abc");
  t.console.Keys({kTab});
  t.console.Type("12");
  t.console.Keys({kTab, kDelete, kDelete, kDelete, kDelete, kDelete, kDelete});  // blank block
  t.console.Keys({kEnter, kEnter});
  RunMemory(s);
  const ProgrammingParameters& p = s.parameters;
  EXPECT_EQ(p.setSize, 1);
  EXPECT_EQ(p.wordWidth, 8);
  EXPECT_EQ(p.ioOffset, "00000ABC");
  EXPECT_EQ(p.ioBegin, "000012");
  EXPECT_EQ(p.ioBlockSize, "000000");
  EXPECT_TRUE(t.console.ScriptDone());
  EXPECT_FALSE(t.console.ranDry);
}

// Type 5: 1 word width .. 7 device block, 8-10 None, Default, Specific, (11 fill value),
// then byte swap, OK and Cancel.
TEST_F(MemoryParametersTest, SpecificBringsTheFillValueEntry) {
  Fresh(5);
  for (int k = 0; k < 7; ++k) t.console.Keys({kTab});  // onto the chosen fill mode, None
  t.console.Keys({kUp, kTab});                         // Specific, drawn again; the value
  t.console.Type("a5");
  t.console.Keys({kTab, kSpace, kEnter});  // byte swap on
  RunMemory(s);
  EXPECT_TRUE(Shows("Specific : A5"));
  EXPECT_EQ(s.parameters.ramFillMode, 2);
  EXPECT_EQ(s.parameters.ramFillValue, "A5");
  EXPECT_EQ(s.parameters.oddEvenByteSwap, 1);
  EXPECT_TRUE(t.console.ScriptDone());
}

TEST_F(MemoryParametersTest, LeavingSpecificDropsTheEntryButKeepsTheValue) {
  Fresh(5);
  s.parameters.ramFillMode = 2;
  s.parameters.ramFillValue = "3C";
  s.parameters.wordWidth = 16;
  t.console.Type("32");  // kept across the new drawing
  for (int k = 0; k < 7; ++k) t.console.Keys({kTab});
  t.console.Keys({kDown, kDown, kEnter});  // None, then Default
  RunMemory(s);
  EXPECT_FALSE(Shows("Specific :"));
  EXPECT_EQ(s.parameters.ramFillMode, 1);
  EXPECT_EQ(s.parameters.ramFillValue, "3C");
  EXPECT_EQ(s.parameters.wordWidth, 32);
}

TEST_F(MemoryParametersTest, ABlankFillValueBecomesZeroZero) {
  Fresh(5);
  s.parameters.ramFillMode = 2;
  s.parameters.ramFillValue = "3C";
  for (int k = 0; k < 8; ++k) t.console.Keys({kTab});  // the fill value
  t.console.Keys({kDelete, kDelete, kEnter, kEnter});
  RunMemory(s);
  EXPECT_EQ(s.parameters.ramFillValue, "00");
  EXPECT_TRUE(t.console.ScriptDone());
}

TEST_F(MemoryParametersTest, CancelAndHiddenOptionsChangeNothing) {
  Fresh(5);
  s.run.statusSumcheck = "00FF";
  s.run.currentTaskName = "JOB";
  t.console.Type("16");
  t.console.Keys({kEsc});
  RunMemory(s);
  EXPECT_EQ(s.parameters.wordWidth, 8);
  EXPECT_EQ(s.run.statusSumcheck, "?");
  EXPECT_EQ(s.run.currentTaskName, "");

  Fresh(35);
  ProgrammingParameters task;
  task.setSize = 4;
  task.ramFillMode = 2;
  task.ramFillValue = "5A";
  task.oddEvenByteSwap = 1;
  t.console.Type("16");
  t.console.Keys({kEnter});
  MemoryParametersDialog(s, MemoryFieldsOf(task));
  EXPECT_EQ(task.wordWidth, 16);
  EXPECT_EQ(task.setSize, 4);
  EXPECT_EQ(task.ramFillMode, 2);
  EXPECT_EQ(task.ramFillValue, "5A");
  EXPECT_EQ(task.oddEvenByteSwap, 1);
  EXPECT_EQ(s.parameters.wordWidth, 8);
}

}  // namespace

// A Task's fields carry a set size limit of 8; the session's take what the entry holds.
TEST_F(MemoryParametersTest, ASetSizeAboveTheLimitIsCorrectedToIt) {
  const struct {
    int16_t limit;
    int16_t stored;
    bool refusedOnce;
  } cases[] = {{8, 8, true}, {0, 12, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE("limit " + std::to_string(c.limit));
    Fresh(10);
    t.console.Type("12");
    t.console.Keys({kEnter});  // with the limit: corrected to 8, the dialog stays
    if (c.refusedOnce) t.console.Keys({kEnter});
    MemoryParameterFields fields = MemoryFieldsOf(s.parameters);
    fields.setSizeLimit = c.limit;
    MemoryParametersDialog(s, fields);
    EXPECT_EQ(s.parameters.setSize, c.stored);
    EXPECT_TRUE(t.console.ScriptDone());
    EXPECT_FALSE(t.console.ranDry);
  }
}
