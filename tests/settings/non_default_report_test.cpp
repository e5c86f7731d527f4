// The non-default report lines and the process name.
#include "settings/non_default_report.h"

#include <gtest/gtest.h>

#include "link/programmer_profile.h"
#include "settings/process_name.h"
#include "support/test_session.h"

namespace {

// Parameters that nobody has touched must give an empty report for each of these types, whatever
// the type offers.
TEST(NonDefaultReport, DefaultsGiveNothing) {
  TestSession t;
  for (int type : {5, 10, 30, 40, 75}) {
    ASSERT_TRUE(FillProgrammerCapabilities(type, t.session.capabilities));
    EXPECT_TRUE(NonDefaultItems(t.session).empty()) << type;
  }
}

// Changes every parameter that has a report line and compares the whole list, so a missing, extra
// or misplaced line fails the test.
TEST(NonDefaultReport, EveryItemInOrder) {
  TestSession t;
  Session& s = t.session;
  ASSERT_TRUE(FillProgrammerCapabilities(5, s.capabilities));
  s.capabilities.setProgramming = kTrue;  // type 5 has every other offer
  ProgrammingParameters& p = s.parameters;
  p.continuityCheck = kFalse;
  p.securityOption = 3;
  p.verifyPasses = 1;
  p.rejectCountOption = 1;
  p.electronicIdCheck = 0;
  p.bulkEraseEE = 1;
  p.enableSpecialData = kTrue;
  p.setSize = 4;
  p.beginRam = "000100";
  p.beginDevice = "000200";
  p.deviceBlockSize = "000300";
  // Zeros are reported as well, so they are not what this field holds by default.
  p.ioOffset = "00000000";
  p.ioBlockSize = "000400";
  p.ramFillMode = 1;
  p.oddEvenByteSwap = 1;
  p.logicVerifyOption = 1;
  p.dipLccTranslation = 0;
  p.highSpeedDrivers = kFalse;
  p.compensatedVectors = kFalse;
  p.serialVectorTest = kTrue;
  // One filled command is enough for the line, which names neither its position nor its text.
  p.customCommands[2] = "X";
  p.ioBegin = "000001";  // never reported
  // These three are changed too, yet the expected list has no line for them.
  p.ramFillValue = "FF";
  p.wordWidth = 16;
  p.programFromMaster = kTrue;
  std::vector<std::string> expected{
      "Continuity checking is OFF",
      "Security option is 3",
      "One-pass verify is selected",
      "Reject count is single-pulse",
      "Electronic ID checking is OFF",
      "Bulk erase is ON",
      "Special Data is enabled",
      "Set size is 4",
      "Begin RAM address 000100",
      "Begin device address 000200",
      "Device block size 000300",
      "I/O offset 00000000",
      "I/O block size 000400",
      "Automatic RAM fill is ON",
      "Odd/even byte swapping is ON",
      "Logic device test mode is fuse only",
      "DIP/LCC vector translation is OFF",
      "High-speed drivers vector option is OFF",
      "Compensated vectors option is OFF",
      "Serial vector test option is ON",
      "Custom commands are defined",
  };
  EXPECT_EQ(NonDefaultItems(s), expected);
  // Value 1 gave "fuse only" at index 15, the sixteenth line. Value 2 changes the wording but not
  // the place.
  p.logicVerifyOption = 2;
  EXPECT_EQ(NonDefaultItems(s)[15], "Logic device test mode is functional only");
}

TEST(NonDefaultReport, OnlyWhatTheTypeOffers) {
  TestSession t;
  Session& s = t.session;
  // The capabilities decide before the values do: six parameters are changed below, and only the
  // reject count, which this type offers, is reported.
  ASSERT_TRUE(FillProgrammerCapabilities(40, s.capabilities));  // logic only, few offers
  ProgrammingParameters& p = s.parameters;
  p.continuityCheck = kFalse;
  p.bulkEraseEE = 1;
  p.beginRam = "000100";  // a type without memory devices never reports memory items
  p.setSize = 5;
  p.dipLccTranslation = 0;  // no vector options on type 40
  p.rejectCountOption = 1;
  std::vector<std::string> expected{"Reject count is single-pulse"};
  EXPECT_EQ(NonDefaultItems(s), expected);
}

// The chosen steps are joined with slashes in the fixed order blank check, illegal bit check,
// program, verify. A step left out leaves no extra slash, and with none chosen the name is "No
// Operations" instead of an empty text.
TEST(ProcessName, Combinations) {
  struct Case {
    bool blank, illegal, program, verify;
    const char* name;
  } cases[] = {
      {true, true, true, true, "Blank Check/Illegal Bit Check/Program/Verify"},
      {false, false, false, true, "Verify"},
      {false, true, false, true, "Illegal Bit Check/Verify"},
      {true, false, true, false, "Blank Check/Program/Verify"},
      {false, false, false, false, "No Operations"},
  };
  for (const Case& c : cases) {
    ProgrammingParameters p;
    // The parameters hold flags rather than bool, so each case value is converted first.
    p.processBlankCheck = AsFlag(c.blank);
    p.processIllegalBitCheck = AsFlag(c.illegal);
    p.processProgram = AsFlag(c.program);
    p.processVerify = AsFlag(c.verify);
    EXPECT_EQ(ProcessName(p), c.name);
  }
}

}  // namespace
