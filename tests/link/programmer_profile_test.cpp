// Capability values of the programmer types and the translation format check.
#include "link/programmer_profile.h"

#include <gtest/gtest.h>

#include "session/programmer_capabilities.h"
#include "session/startup_tables.h"
#include "support/test_session.h"

namespace {

// Fills a default-constructed profile. ASSERT_TRUE needs a void function, so a type without a
// profile is only reported by number here; caps is returned all the same and the caller's checks
// go on with it.
ProgrammerCapabilities For(int type) {
  ProgrammerCapabilities caps;
  EXPECT_TRUE(FillProgrammerCapabilities(type, caps)) << type;
  return caps;
}

// Cells where one column of the profile table covers several types with exceptions.
TEST(ProgrammerProfile, ExceptionsInsideSharedColumns) {
  // Each row holds a type, five flags in the order declared here and the device list width. Type
  // 35, for example, must have splitShuffle and illegalBit set, the other three flags clear and a
  // width of 8.
  struct Case {
    int type;
    bool setProgramming, offersSecurity, offersContinuity, splitShuffle, illegalBit;
    int deviceListWidth;
  } cases[] = {
      {35, false, false, false, true, true, 8},   {42, false, true, false, false, true, 8},
      {45, true, false, false, false, true, 8},   {50, true, false, false, false, true, 8},
      {55, false, true, true, false, true, 0},    {60, false, false, false, false, false, 0},
      {65, false, false, false, false, false, 0}, {70, false, false, false, true, true, 0},
  };
  for (const Case& c : cases) {
    ProgrammerCapabilities caps = For(c.type);
    SCOPED_TRACE(c.type);
    // Comparing with zero first lets any nonzero capability value match true in the table.
    EXPECT_EQ(caps.setProgramming != 0, c.setProgramming);
    EXPECT_EQ(caps.offersSecurityOption != 0, c.offersSecurity);
    EXPECT_EQ(caps.offersContinuity != 0, c.offersContinuity);
    EXPECT_EQ(caps.splitShuffle != 0, c.splitShuffle);
    EXPECT_EQ(caps.illegalBitCheck != 0, c.illegalBit);
    EXPECT_EQ(caps.deviceListWidth, c.deviceListWidth);
  }
}

TEST(ProgrammerProfile, TextsAndNumbersPerType) {
  ProgrammerCapabilities gang = For(10);
  EXPECT_EQ(gang.leverText, "push lever");
  EXPECT_EQ(gang.startText, "&");
  EXPECT_EQ(gang.startPrompt, ">");
  EXPECT_EQ(gang.sumcheckArgWidth, 2);
  EXPECT_EQ(gang.moduleBOffset, 4);
  EXPECT_EQ(gang.terminalStartText1, "49]\rE");
  EXPECT_EQ(gang.terminalEndText1, std::string("\x1A\x1B") + "OPMR\r");
  EXPECT_TRUE(gang.memberSumchecks);

  ProgrammerCapabilities series = For(32);
  EXPECT_EQ(series.configCommand, "(");
  EXPECT_EQ(series.configField, -1);
  EXPECT_EQ(series.startPrompt, "EN>");
  // Only the tail is compared: "97 98 99" is eight characters. With a shorter list the unsigned
  // subtraction would wrap round and substr would throw std::out_of_range.
  EXPECT_EQ(series.formatList.substr(series.formatList.size() - 8), "97 98 99");

  ProgrammerCapabilities gate = For(75);
  EXPECT_EQ(gate.loadFromPortCommand, "EB]");
  EXPECT_EQ(gate.sendToPortCommand, "EC]");
  EXPECT_EQ(gate.terminalStartText2, "E1]\r");
  EXPECT_EQ(gate.terminalEndText2, "\x1B");
  EXPECT_EQ(gate.sumcheckDigitCount, 4);
  EXPECT_EQ(gate.defaultFormat, 91);
  EXPECT_FALSE(gate.memoryDevices);
  EXPECT_TRUE(gate.offersLogicMenu);

  ProgrammerCapabilities logic = For(40);
  EXPECT_EQ(logic.terminalStartText1, "\r?\r");
  EXPECT_EQ(logic.terminalEndText1, "");
  EXPECT_EQ(logic.deviceListWidth, 6);
  EXPECT_EQ(logic.formatList, "91");
}

TEST(ProgrammerProfile, EverySelectableTypeHasAProfileAndOthersDoNot) {
  for (const ProgrammerTypeRow& row : kProgrammerTypeRows) {
    ProgrammerCapabilities caps;
    // A marker that a refused call must leave in place: a type that is not selectable has to be
    // turned down before anything is written to the caller's profile.
    caps.leverText = "untouched";
    EXPECT_EQ(FillProgrammerCapabilities(row.type, caps), row.selectable) << row.type;
    if (!row.selectable) {
      EXPECT_EQ(caps.leverText, "untouched") << row.type;
    }
  }
}

TEST(ProgrammerProfile, FormatCheck) {
  // An accepted format comes back unchanged, a rejected one is replaced by a fallback: 91 for type
  // 40, 83 for the other types here. Type 70 shows both outcomes, as 1 is kept and 4 becomes 83.
  struct Case {
    int type;
    int16_t format;
    int16_t expected;
  } cases[] = {
      {40, 83, 91},                          // not a logic format and no memory devices
      {40, 92, 91},                          // logic format, but not in the list "91"
      {30, 97, 97},                          // in list A
      {35, 91, 83},                          // logic format on a memory-only type
      {45, 97, 83},                          // not in the list and the list is enforced
      {45, 99, 99}, {5, 14, 14}, {5, 7, 7},  // no list: every memory format
      {70, 1, 1},                            // "01" in list B
      {70, 4, 83},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CheckedTranslationFormat(For(c.type), c.format), c.expected)
        << "type " << c.type << " format " << c.format;
  }
}

TEST(ProgrammerProfile, ApplyingATypeResetsRamStatusAndSetSize) {
  TestSession t;
  Session& s = t.session;
  // These starting values make the resets visible: the set size of 8 survives type 10 but drops to
  // 1 under type 40, where format 83 also turns into 91.
  s.parameters.setSize = 8;
  s.parameters.ioFormat = 83;
  s.run.statusSumcheck = "1234";
  s.run.statusDataSource = "FILE";
  s.options.programmerType = 10;
  ASSERT_EQ(ApplyProgrammerType(s), 0);
  EXPECT_EQ(s.parameters.setSize, 8);  // gang sets allowed
  EXPECT_EQ(s.run.statusSumcheck, "?");
  EXPECT_EQ(s.run.statusDataSource, "?");

  s.options.programmerType = 40;
  ASSERT_EQ(ApplyProgrammerType(s), 0);
  EXPECT_EQ(s.parameters.setSize, 1);
  EXPECT_EQ(s.parameters.ioFormat, 91);
  EXPECT_TRUE(s.capabilities.logicDevices);

  // The refused type gives 9 instead of 0. logicDevices was true before this call, so finding it
  // still true shows that the earlier profile was not cleared first.
  s.options.programmerType = 25;
  EXPECT_EQ(ApplyProgrammerType(s), 9);
  EXPECT_TRUE(s.capabilities.logicDevices);  // type 40's profile stays
}

}  // namespace
