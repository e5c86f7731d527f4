// The 976-byte settings record: layout, validation and the two apply modes.
#include "settings/settings_record.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "session/programming_parameters.h"
#include "session/system_options.h"

namespace {

// Every field away from its default, within its valid range.
void Scramble(SystemOptions& o, ProgrammingParameters& p) {
  o.programmerType = 40;
  o.programmerPortSettings = "COM2:19200,E,7,2";
  o.hostPortSettings = "COM1: 2400,O,8,1";
  o.displayType = 4;
  o.ioTimeoutSeconds = 99;
  o.sumcheckDigits = 4;
  o.terminalProgram = "c:\\tools\\term.exe";
  o.taskDatabaseFile = "jobs.tsk";
  o.lastImportSource = "other.tsk";
  o.deviceName = "ACME 27C256";
  o.deviceVariant = 2;
  o.lastDataFile = "image.hex";
  o.hostCommand = "SEND IT";
  o.logEnabled = kTrue;
  o.logFileName = "run.log";
  o.sumcheckPopup = kFalse;
  o.soundEnabled = kFalse;
  o.beepAfterOperations = kTrue;
  o.showFamilyPinout = kTrue;
  o.rightButtonHelp = kTrue;
  o.handlerType = 9;
  o.handlerCableOption = kFalse;
  o.errorLimit = 0;
  // The values run from 1 to 6 and start over, so item 15 (i = 14) gets 1 + 14 % 6 = 3, the number
  // expected at offset 524.
  for (int i = 0; i < 15; ++i) o.handlerSorting[i] = static_cast<int16_t>(1 + i % 6);
  o.labelSetting8 = 99;
  o.labelSetting9 = 4;
  o.promptPassLimit = kFalse;
  o.showStatistics = kFalse;

  p.continuityCheck = kFalse;
  p.processIllegalBitCheck = kFalse;
  p.processBlankCheck = kFalse;
  p.processProgram = kFalse;
  p.processVerify = kFalse;
  p.processLabel = kTrue;
  p.programFromMaster = kTrue;
  p.verifyPasses = 1;
  p.rejectCountOption = 1;
  // The highest value validation accepts; 10 is refused.
  p.securityOption = 9;
  p.electronicIdCheck = 0;
  p.bulkEraseEE = 1;
  p.enableSpecialData = kTrue;
  p.customCommands = {"C1", "COMMAND TWO", "C3"};
  p.setSize = 99;
  p.wordWidth = 64;
  // Deliberately not hex: this field is not validated, so the record must still pass and bring the
  // text back unchanged.
  p.ioOffset = "12 4XYZ!";
  p.ioBegin = "00ABCD";
  p.ioBlockSize = "001000";
  p.beginRam = "abcdef";
  p.beginDevice = "000010";
  p.deviceBlockSize = "7FFFFF";
  p.ramFillMode = 2;
  p.ramFillValue = "E5";
  p.oddEvenByteSwap = 1;
  p.logicVerifyOption = 2;
  p.dipLccTranslation = 0;
  p.serialVectorTest = kTrue;
  p.highSpeedDrivers = kFalse;
  p.compensatedVectors = kFalse;
  p.ioFormat = 92;
  // A different text in each line, so that a line stored at the wrong offset shows up.
  for (int i = 0; i < 8; ++i) p.labelText[i] = "LINE " + std::to_string(i);
  p.labelSetting1 = 4;
  p.labelSetting2 = 1;
  // The top of the range, as 10100 is refused.
  p.labelSetting3 = 10099;
  // Has to be one of the accepted pin counts, not just a number between two of them.
  p.labelSetting4 = 48;
  p.labelSetting5 = 0;
  p.labelSetting6 = 7;
  p.labelSetting7 = 0;
  // This flag and the next sit on the two ends of their range, -128 and 128; one step further
  // either way is refused.
  p.labelFlag1 = -128;
  p.labelFlag2 = 128;
  p.labelFlag3 = 1;
  p.serialSetting1 = kTrue;
  p.serialHex1 = "FFFFFF";
  p.serialText1 = "SERIAL";
  p.serialFlag1 = kTrue;
  p.serialSetting2 = 2;
  p.serialSetting3 = 128;
  p.serialSetting4 = 1;
  p.serialSetting5 = 9999;
  p.serialSetting6 = 1;
  p.serialSetting7 = 2;
  p.serialHex2 = "123456";
  p.serialSetting8 = 8;
  p.serialSetting9 = 1;
  p.serialSetting10 = 1;
  p.serialFlag2 = kTrue;
  p.serialText2 = "TAIL";
}

// Returns the raw bytes of a field, including the blanks that pad it.
std::string Bytes(const SettingsRecord& r, int offset, int width) {
  return std::string(r.bytes.begin() + offset, r.bytes.begin() + offset + width);
}

TEST(SettingsRecord, FieldsSitAtTheirOffsets) {
  SystemOptions o;
  ProgrammingParameters p;
  Scramble(o, p);
  // The offsets checked below are the stored format. Moving a field would make records written
  // earlier read back wrongly, so these numbers must not follow a reordering of the structs.
  SettingsRecord r = EncodeSettingsRecord(o, p);
  EXPECT_EQ(RecordInt16(r, 0), 40);
  EXPECT_EQ(Bytes(r, 2, 16), "COM2:19200,E,7,2");
  EXPECT_EQ(RecordInt16(r, 34), 4);
  EXPECT_EQ(RecordInt16(r, 54), 1);   // verifyPasses
  EXPECT_EQ(RecordInt16(r, 70), 92);  // ioFormat
  EXPECT_EQ(Bytes(r, 76, 8), "12 4XYZ!");
  EXPECT_EQ(Bytes(r, 110, 2), "E5");
  // Seven characters of name followed by blanks: short text is padded with blanks, not with zero
  // bytes.
  EXPECT_EQ(Bytes(r, 176, 10), "run.log   ");
  EXPECT_EQ(RecordInt16(r, 496), 1);
  // Items are two bytes each from offset 496, so item 15 lies at 496 + 14 * 2 = 524.
  EXPECT_EQ(RecordInt16(r, 524), 3);  // handlerSorting item 15
  EXPECT_EQ(RecordInt16(r, 534), 0);  // labelSetting7 before labelSetting6
  EXPECT_EQ(RecordInt16(r, 536), 7);
  // Label lines are 18 bytes wide from offset 540, which puts the second at 558.
  EXPECT_EQ(Bytes(r, 558, 18), "LINE 1            ");
  EXPECT_EQ(Bytes(r, 714, 20), "COMMAND TWO         ");
  EXPECT_EQ(RecordInt16(r, 850), 1);
  EXPECT_EQ(Bytes(r, 854, 4), "TAIL");
  EXPECT_EQ(RecordInt16(r, 880), -128);
  // Numbers are stored low byte first: -128 is 0xFF80, so 0x80 comes before 0xFF.
  EXPECT_EQ(r.bytes[880], 0x80);
  EXPECT_EQ(r.bytes[881], 0xFF);
  EXPECT_EQ(Bytes(r, 906, 6), "00ABCD");
  EXPECT_EQ(Bytes(r, 912, 9), "other.tsk");
  // The last byte of the record, part of the blank padding.
  EXPECT_EQ(r.bytes[975], ' ');
}

TEST(SettingsRecord, LongTextIsCutToItsWidth) {
  SystemOptions o;
  ProgrammingParameters p;
  // Ten characters too many for the 20-byte field at 694. The check at 714 shows that the excess
  // does not run into the next command.
  p.customCommands[0] = std::string(30, 'X');
  SettingsRecord r = EncodeSettingsRecord(o, p);
  EXPECT_EQ(Bytes(r, 694, 20), std::string(20, 'X'));
  EXPECT_EQ(Bytes(r, 714, 20), std::string(20, ' '));
}

TEST(SettingsRecord, FullRoundTripKeepsEveryField) {
  SystemOptions o;
  ProgrammingParameters p;
  Scramble(o, p);
  SettingsRecord r = EncodeSettingsRecord(o, p);
  // The validator returns true for a bad record, so false here means it passed.
  ASSERT_FALSE(ValidateSettingsRecord(r, true));
  SystemOptions o2;
  ProgrammingParameters p2;
  ApplySettingsRecord(r, true, o2, p2);
  // Encoding the result again compares the whole record at once. It cannot tell trimmed text from
  // padded text, as both encode alike, so the checks below look at some strings directly.
  EXPECT_EQ(EncodeSettingsRecord(o2, p2).bytes, r.bytes);
  EXPECT_EQ(o2.deviceName, "ACME 27C256");
  EXPECT_EQ(p2.beginRam, "abcdef");  // read as stored
  EXPECT_EQ(p2.serialText2, "TAIL");
}

TEST(SettingsRecord, TaskOnlyTailClearsToZeroBytes) {
  SystemOptions o;
  ProgrammingParameters p;
  Scramble(o, p);
  SettingsRecord r = EncodeSettingsRecord(o, p);
  ClearTaskOnlyFields(r);
  // The cleared stretch holds serialSetting10 at 850, serialFlag2 at 852 and the 20 bytes of
  // serialText2 from 854: 24 bytes, ending just before sumcheckDigits at 874. The two checks after
  // the loop confirm that the neighbours on both sides are untouched.
  for (int i = 850; i < 874; ++i) EXPECT_EQ(r.bytes[i], 0) << i;
  EXPECT_EQ(RecordInt16(r, 848), 1);
  EXPECT_EQ(RecordInt16(r, 874), 4);
  ProgrammingParameters p2;
  ApplySettingsRecord(r, false, o, p2);
  EXPECT_EQ(p2.serialSetting10, 0);
  EXPECT_EQ(p2.serialFlag2, 0);
  // Trimming removes blanks but not zero bytes, so a cleared text comes back as 20 zero characters
  // and not as an empty string.
  EXPECT_EQ(p2.serialText2, std::string(20, '\0'));
}

TEST(SettingsRecord, ReadBackTrimming) {
  SystemOptions o;
  ProgrammingParameters p;
  o.programmerPortSettings = "COM1: 300";  // short port text comes back padded
  SettingsRecord r = EncodeSettingsRecord(o, p);
  // Copies the characters without a terminator; the rest of the field keeps its blanks, as a real
  // record would have.
  std::memcpy(&r.bytes[432], "   ACME X", 9);  // deviceName: trimmed both ends
  std::memcpy(&r.bytes[176], "  a.log", 7);    // logFileName: right only
  std::memcpy(&r.bytes[540], "  LABEL", 7);    // label lines: right only
  SystemOptions o2;
  ProgrammingParameters p2;
  ApplySettingsRecord(r, true, o2, p2);
  // Nine characters plus seven blanks make up the fixed 16, so the port text is not trimmed at
  // all.
  EXPECT_EQ(o2.programmerPortSettings, "COM1: 300       ");
  EXPECT_EQ(o2.deviceName, "ACME X");
  EXPECT_EQ(o2.logFileName, "  a.log");
  EXPECT_EQ(p2.labelText[0], "  LABEL");
}

// One change to a valid record, with the verdict expected from each of the two checks.
struct Patch {
  int offset;
  int16_t number;    // used when text is null
  const char* text;  // bytes written at the offset
  bool badFull;
  bool badParameters;  // parameters-only check
};

TEST(SettingsRecord, Validation) {
  // A row with true and then false is a system option, which the parameters-only check passes
  // over. Rows with false twice show either a good value or a field that is not tested at all.
  // Most range rows sit one step outside a limit, such as 65 for wordWidth or 10000 for
  // serialSetting5.
  const Patch patches[] = {
      {0, 25, nullptr, false, false},  // programmer type is checked at start-up
      {34, 0, nullptr, true, false},   // displayType below 1
      {34, 5, nullptr, true, false},
      {36, 10, nullptr, true, false},   // handlerType
      {38, 100, nullptr, true, false},  // errorLimit
      {40, 1, nullptr, true, true},     // a flag holding 1
      {40, -2, nullptr, true, true},
      {54, 0, nullptr, true, true},    // verifyPasses 0
      {58, 9, nullptr, false, false},  // securityOption 9 is good
      {58, 10, nullptr, true, true},
      {70, 100, nullptr, true, true},  // ioFormat
      {72, -1, nullptr, true, false},  // ioTimeoutSeconds
      {74, 3, nullptr, true, true},    // wordWidth
      {74, 65, nullptr, true, true},
      {76, 0, "ZZZZ ZZZ", false, false},  // ioOffset is not tested
      {84, 0, "00 100", true, true},      // a blank inside a hex field
      {90, 0, "00000G", true, true},
      {110, 0, "f0", false, false},  // lower-case hex is good
      {110, 0, "0 ", true, true},
      {906, 0, "-00000", true, true},     // ioBegin
      {510, 0, nullptr, true, false},     // handlerSorting item 8 below 1
      {524, 7, nullptr, true, false},     // handlerSorting item 15
      {528, 10100, nullptr, true, true},  // labelSetting3
      {530, 22, nullptr, true, true},     // 22 lies between pin counts but is not one
      {530, 44, nullptr, false, false},
      {538, 100, nullptr, true, false},   // labelSetting8
      {686, 5, nullptr, true, false},     // labelSetting9
      {834, 10000, nullptr, true, true},  // serialSetting5
      {846, 0, nullptr, true, true},      // serialSetting8
      {852, 77, nullptr, false, false},   // serialFlag2 is not tested
      {874, 9, nullptr, true, false},     // sumcheckDigits
      {874, 3, nullptr, true, false},
      {876, 5, nullptr, false, false},   // handlerCableOption is not tested
      {880, -129, nullptr, true, true},  // labelFlag1
      {882, 129, nullptr, true, true},
      {892, 1, nullptr, true, false},  // soundEnabled
      {902, 3, nullptr, true, true},   // deviceVariant is tested in both modes
  };
  SystemOptions o;
  ProgrammingParameters p;
  // Default settings have to validate by themselves, otherwise a refusal below would not prove
  // anything about the patched field.
  SettingsRecord good = EncodeSettingsRecord(o, p);
  ASSERT_FALSE(ValidateSettingsRecord(good, true));
  for (const Patch& patch : patches) {
    // Starts again from the good record, so each row is judged on its own change alone.
    SettingsRecord r = good;
    if (patch.text != nullptr) {
      // strlen leaves out the terminator, so only the bytes of the text are overwritten and the
      // field after it stays intact.
      std::memcpy(&r.bytes[patch.offset], patch.text, std::strlen(patch.text));
    } else {
      SetRecordInt16(r, patch.offset, patch.number);
    }
    SCOPED_TRACE(::testing::Message() << "offset " << patch.offset);
    EXPECT_EQ(ValidateSettingsRecord(r, true), patch.badFull);
    EXPECT_EQ(ValidateSettingsRecord(r, false), patch.badParameters);
  }
}

TEST(SettingsRecord, ParametersOnlyLeavesSystemOptionsAlone) {
  SystemOptions source;
  ProgrammingParameters sourceParameters;
  // Moves the source away from the defaults, so an option copied by mistake would differ from the
  // default compared below.
  Scramble(source, sourceParameters);
  SettingsRecord r = EncodeSettingsRecord(source, sourceParameters);

  SystemOptions o;
  ProgrammingParameters p;
  ApplySettingsRecord(r, false, o, p);
  // A second default object to compare against, since o has been through the apply call.
  const SystemOptions d{};
  EXPECT_EQ(o.programmerType, d.programmerType);
  EXPECT_EQ(o.programmerPortSettings, d.programmerPortSettings);
  EXPECT_EQ(o.displayType, d.displayType);
  EXPECT_EQ(o.soundEnabled, d.soundEnabled);
  EXPECT_EQ(o.logEnabled, d.logEnabled);
  EXPECT_EQ(o.deviceName, d.deviceName);
  EXPECT_EQ(o.deviceVariant, d.deviceVariant);
  EXPECT_EQ(o.lastDataFile, d.lastDataFile);
  EXPECT_EQ(o.hostCommand, d.hostCommand);
  EXPECT_EQ(o.taskDatabaseFile, d.taskDatabaseFile);
  EXPECT_EQ(o.lastImportSource, d.lastImportSource);
  EXPECT_EQ(o.handlerSorting, d.handlerSorting);
  EXPECT_EQ(o.labelSetting8, d.labelSetting8);
  EXPECT_EQ(o.sumcheckDigits, d.sumcheckDigits);
  EXPECT_EQ(o.ioTimeoutSeconds, d.ioTimeoutSeconds);
  // logFileName belongs to both modes.
  EXPECT_EQ(o.logFileName, "run.log");
  // The parameters all arrive.
  EXPECT_EQ(p.securityOption, 9);
  // Samples from different parts of the record: a number, an item of a text array and a label
  // setting.
  EXPECT_EQ(p.ioFormat, 92);
  EXPECT_EQ(p.customCommands[1], "COMMAND TWO");
  EXPECT_EQ(p.labelSetting4, 48);
}

}  // namespace
