// Start-up tables and the Restore Defaults reset.
#include "shell/startup_tables.h"

#include <gtest/gtest.h>

#include "shell/default_parameters.h"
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
  EXPECT_EQ(ProgrammerTypeName(s.tables, 1), "");
  EXPECT_EQ(ProgrammerTypeName(s.tables, 81), "");
  int selectable = 0;
  for (int type = 0; type <= 80; ++type) selectable += IsSelectableType(s.tables, type) ? 1 : 0;
  EXPECT_EQ(selectable, 16);
  EXPECT_FALSE(IsSelectableType(s.tables, 25));
  EXPECT_FALSE(IsSelectableType(s.tables, 0));
  EXPECT_TRUE(IsSelectableType(s.tables, 75));
  EXPECT_FALSE(IsSelectableType(s.tables, -1));
  int defined = 0;
  for (const std::string& name : s.tables.formatNames) defined += name.empty() ? 0 : 1;
  EXPECT_EQ(defined, 48);
  EXPECT_EQ(s.tables.formatNames[9], "5-level BNPF no STX");
  EXPECT_EQ(s.tables.formatNames[99], "Intel Hex-32");
}

TEST(StartupTables, BuildPutsRecordsAtDefaults) {
  TestSession t;
  Session& s = t.session;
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
  s.options.labelSetting8 = 40;
  s.run.currentTaskName = "JOB";
  // Fields that stay.
  p.processBlankCheck = kFalse;
  p.processLabel = kTrue;
  p.ioFormat = 83;
  p.labelText[0] = "LABEL";
  p.labelSetting1 = 3;
  p.serialFlag1 = kTrue;
  p.serialText2 = "KEEP";
  s.options.logFileName = "my.log";

  RestoreDefaultParameters(s);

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
  EXPECT_EQ(s.options.logFileName, "my.log");
}

}  // namespace
