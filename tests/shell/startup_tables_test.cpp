// Start-up tables and the Restore Defaults reset.
#include "session/startup_tables.h"

#include <gtest/gtest.h>

#include "settings/programmer_type_table.h"
#include "settings/default_parameters.h"
#include "shell/startup_tables.h"
#include "support/test_session.h"

namespace {

TEST(StartupTables, ProgrammerTypesAndFormats) {
  TestSession t;
  Session& s = t.session;
  BuildStartupTables(s);
  FillProgrammerTypeValid(s.tables);
  EXPECT_EQ(ProgrammerTypeName(s.tables, 15), "4100 Programming System");
  EXPECT_EQ(ProgrammerTypeCode(s.tables, 60), "6162868X");
  EXPECT_EQ(ProgrammerTypeName(s.tables, 0), "Default");
  // A number within the table that has no type gives an empty name, and so does 81, one past the
  // last type number.
  EXPECT_EQ(ProgrammerTypeName(s.tables, 1), "");
  EXPECT_EQ(ProgrammerTypeName(s.tables, 81), "");
  // Counts over the whole table, so a type that becomes selectable by accident is noticed even if
  // no line below names it. Type 0 has a name, Default, but cannot be selected.
  int selectable = 0;
  for (int type = 0; type <= 80; ++type) selectable += IsSelectableType(s.tables, type) ? 1 : 0;
  EXPECT_EQ(selectable, 16);
  EXPECT_FALSE(IsSelectableType(s.tables, 25));
  EXPECT_FALSE(IsSelectableType(s.tables, 0));
  EXPECT_TRUE(IsSelectableType(s.tables, 75));
  // A negative number must be refused rather than used as an index.
  EXPECT_FALSE(IsSelectableType(s.tables, -1));
  // Formats are stored under their own numbers with empty names in the gaps, so the count takes
  // only the names that are filled in.
  int defined = 0;
  for (const std::string& name : s.tables.formatNames) defined += name.empty() ? 0 : 1;
  EXPECT_EQ(defined, 48);
  EXPECT_EQ(s.tables.formatNames[9], "5-level BNPF no STX");
  EXPECT_EQ(s.tables.formatNames[99], "Intel Hex-32");
}

TEST(StartupTables, BuildPutsRecordsAtDefaults) {
  TestSession t;
  Session& s = t.session;
  // The old values differ from the expected 5 and 91, so a build that left the records alone would
  // fail.
  s.options.programmerType = 40;
  s.parameters.ioFormat = 83;
  s.run.pendingMessage = "old";
  BuildStartupTables(s);
  EXPECT_EQ(s.options.programmerType, 5);
  EXPECT_EQ(s.parameters.ioFormat, 91);
  EXPECT_EQ(s.run.pendingMessage, "");
  EXPECT_EQ(s.run.statusSumcheck, "?");
}

TEST(RestoreDefaults, ResetsMarkedFieldsOnly) {
  TestSession t;
  Session& s = t.session;
  ProgrammingParameters& p = s.parameters;
  // Resettable fields.
  p.continuityCheck = kFalse;
  // Each value set in this group differs from the one expected after the reset, so a field that is
  // skipped shows up.
  p.verifyPasses = 1;
  p.securityOption = 4;
  p.customCommands[1] = "ABC";
  p.setSize = 4;
  p.ioOffset = "00001000";
  p.ramFillValue = "FF";
  p.compensatedVectors = kFalse;
  p.labelSetting4 = 28;
  p.serialText1 = "SER";
  p.serialSetting10 = 1;
  // The reset reaches beyond the parameters: this field belongs to the options, and the current
  // Task below belongs to the run state.
  s.options.labelSetting8 = 40;
  s.run.currentTaskName = "JOB";
  // Fields that stay.
  p.processBlankCheck = kFalse;
  p.processLabel = kTrue;
  // Not the format that the start-up tables set, which is 91, so a reset that replaced the whole
  // parameter record would be caught here.
  p.ioFormat = 83;
  p.labelText[0] = "LABEL";
  p.labelSetting1 = 3;
  p.serialFlag1 = kTrue;
  p.serialText2 = "KEEP";
  s.options.logFileName = "my.log";

  RestoreDefaultParameters(s);

  // A freshly made record supplies the expected value for continuityCheck. The literal values
  // further down also pin the defaults themselves, so changing a default fails here too.
  const ProgrammingParameters d{};
  EXPECT_EQ(p.continuityCheck, d.continuityCheck);
  EXPECT_EQ(p.verifyPasses, 2);
  EXPECT_EQ(p.securityOption, 0);
  EXPECT_EQ(p.customCommands[1], "");
  EXPECT_EQ(p.setSize, 1);
  EXPECT_EQ(p.ioOffset, "FFFFFFFF");
  EXPECT_EQ(p.ramFillValue, "00");
  EXPECT_EQ(p.compensatedVectors, kTrue);
  EXPECT_EQ(p.labelSetting4, 20);
  EXPECT_EQ(p.serialText1, "");
  EXPECT_EQ(p.serialSetting10, 0);
  EXPECT_EQ(s.options.labelSetting8, 15);
  EXPECT_EQ(s.run.currentTaskName, "");

  EXPECT_EQ(p.processBlankCheck, kFalse);
  EXPECT_EQ(p.processLabel, kTrue);
  EXPECT_EQ(p.ioFormat, 83);
  EXPECT_EQ(p.labelText[0], "LABEL");
  EXPECT_EQ(p.labelSetting1, 3);
  EXPECT_EQ(p.serialFlag1, kTrue);
  EXPECT_EQ(p.serialText2, "KEEP");
  // The log file name is in the same options record as labelSetting8, which is reset, so the
  // options cannot simply be replaced as a whole.
  EXPECT_EQ(s.options.logFileName, "my.log");
}

// Every number and text of the programming parameters, each with its Restore Defaults mark:
// a field left out of the reset, or reset without its mark, fails here by name.
TEST(RestoreDefaults, EveryParameterFollowsItsMark) {
  using P = ProgrammingParameters;
  // A pointer to member lets one loop write and check every field, and the name goes into the
  // failure message. The table is kept by hand: a new parameter is covered only once it has a row
  // here, with reset telling whether Restore Defaults changes it.
  struct NumberField {
    const char* name;
    int16_t P::*field;
    bool reset;
  } numbers[] = {
      {"continuityCheck", &P::continuityCheck, true},
      {"processIllegalBitCheck", &P::processIllegalBitCheck, false},
      {"processBlankCheck", &P::processBlankCheck, false},
      {"processProgram", &P::processProgram, false},
      {"processVerify", &P::processVerify, false},
      {"processLabel", &P::processLabel, false},
      {"programFromMaster", &P::programFromMaster, true},
      {"verifyPasses", &P::verifyPasses, true},
      {"rejectCountOption", &P::rejectCountOption, true},
      {"securityOption", &P::securityOption, true},
      {"electronicIdCheck", &P::electronicIdCheck, true},
      {"bulkEraseEE", &P::bulkEraseEE, true},
      {"enableSpecialData", &P::enableSpecialData, true},
      {"setSize", &P::setSize, true},
      {"wordWidth", &P::wordWidth, true},
      {"ramFillMode", &P::ramFillMode, true},
      {"oddEvenByteSwap", &P::oddEvenByteSwap, true},
      {"logicVerifyOption", &P::logicVerifyOption, true},
      {"dipLccTranslation", &P::dipLccTranslation, true},
      {"serialVectorTest", &P::serialVectorTest, true},
      {"highSpeedDrivers", &P::highSpeedDrivers, true},
      {"compensatedVectors", &P::compensatedVectors, true},
      {"ioFormat", &P::ioFormat, false},
      {"labelSetting1", &P::labelSetting1, false},
      {"labelSetting2", &P::labelSetting2, true},
      {"labelSetting3", &P::labelSetting3, true},
      {"labelSetting4", &P::labelSetting4, true},
      {"labelSetting5", &P::labelSetting5, true},
      {"labelSetting6", &P::labelSetting6, true},
      {"labelSetting7", &P::labelSetting7, true},
      {"labelFlag1", &P::labelFlag1, true},
      {"labelFlag2", &P::labelFlag2, true},
      {"labelFlag3", &P::labelFlag3, true},
      {"serialSetting1", &P::serialSetting1, true},
      {"serialFlag1", &P::serialFlag1, false},
      {"serialSetting2", &P::serialSetting2, true},
      {"serialSetting3", &P::serialSetting3, true},
      {"serialSetting4", &P::serialSetting4, true},
      {"serialSetting5", &P::serialSetting5, true},
      {"serialSetting6", &P::serialSetting6, true},
      {"serialSetting7", &P::serialSetting7, true},
      {"serialSetting8", &P::serialSetting8, true},
      {"serialSetting9", &P::serialSetting9, true},
      {"serialSetting10", &P::serialSetting10, true},
      {"serialFlag2", &P::serialFlag2, false},
  };
  // The texts need a table of their own because a pointer to member carries the type of its field.
  // serialText2 is the one text that keeps its value.
  struct TextField {
    const char* name;
    std::string P::*field;
    bool reset;
  } texts[] = {
      {"ioOffset", &P::ioOffset, true},         {"ioBegin", &P::ioBegin, true},
      {"ioBlockSize", &P::ioBlockSize, true},   {"beginRam", &P::beginRam, true},
      {"beginDevice", &P::beginDevice, true},   {"deviceBlockSize", &P::deviceBlockSize, true},
      {"ramFillValue", &P::ramFillValue, true}, {"serialHex1", &P::serialHex1, true},
      {"serialText1", &P::serialText1, true},   {"serialHex2", &P::serialHex2, true},
      {"serialText2", &P::serialText2, false},
  };
  TestSession t;
  Session& s = t.session;
  const P d{};
  P& p = s.parameters;
  // Adding 7 makes every number differ from its default, whatever that is. verifyPasses, for
  // example, goes from 2 to 9 and must come back to 2, while a field marked false must still be 7
  // above its default. The sum is an int, hence the cast.
  for (const NumberField& n : numbers) p.*n.field = static_cast<int16_t>(d.*n.field + 7);
  for (const TextField& x : texts) p.*x.field = "CHANGED";
  // The two lists of texts are not in the tables above, so they are filled and checked separately.
  for (std::string& c : p.customCommands) c = "CMD";
  for (std::string& line : p.labelText) line = "LABEL";

  RestoreDefaultParameters(s);

  for (const NumberField& n : numbers) {
    SCOPED_TRACE(n.name);
    // One expression covers both directions: a marked field must be back at its default, and an
    // unmarked one must still have the changed value, so a reset that does too much fails as well
    // as one that does too little.
    EXPECT_EQ(p.*n.field, n.reset ? d.*n.field : d.*n.field + 7);
  }
  for (const TextField& x : texts) {
    SCOPED_TRACE(x.name);
    EXPECT_EQ(p.*x.field, x.reset ? d.*x.field : "CHANGED");
  }
  // The custom commands are compared as a whole, so every one of them must be back at its default.
  EXPECT_EQ(p.customCommands, d.customCommands);
  // The label lines, by contrast, must all survive the reset.
  for (const std::string& line : p.labelText) EXPECT_EQ(line, "LABEL");
}

}  // namespace
