/*
 * Checks the stored form of a Task record and the rules applied to it before use. The codec tests
 * compare EncodeTaskRecord and DecodeTaskRecord with a byte table written by hand, so a mistake
 * made the same way in both directions still shows. The rules tests then cover default values, the
 * repair of a record read from disk, and its conversion to a settings record that is validated and
 * applied to the session. The last test covers the text that names the operations of a process.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "session/session.h"
#include "settings/programmer_type_table.h"
#include "settings/settings_record.h"
#include "shell/startup_tables.h"
#include "support/test_session.h"
#include "tasks/task_record_codec.h"
#include "tasks/task_record_rules.h"

namespace {

// A record with a different value in every field, and beside it the bytes it is stored as,
// written out by hand from the record layout (offset: bytes).
TaskRecord DistinctRecord() {
  // Most numbers here fit in one byte, which would hide a lost high byte. Three fields cover that:
  // labelSetting3 is 0x1234, compensatedVectors is -2 and continuityCheck is -300, so byte order
  // and sign are tested as well.
  TaskRecord t;
  t.taskName = "EPROM 27C256 LOT A";
  t.description = "Boot code, rev 3";
  t.dateStamp = "03-15-1996";
  t.processCount = 3;
  t.processContinuity = {1, 2, 3};
  t.processIllegalBitCheck = {4, 5, 6};
  t.processBlankCheck = {7, 8, 9};
  t.processProgram = {10, 11, 12};
  t.processVerify = {13, 14, 15};
  t.processLabel = {16, 17, 18};
  t.logicVerifyOption = 19;
  t.verifyPasses = 20;
  t.rejectCountOption = 21;
  t.securityOption = 22;
  t.electronicIdCheck = 23;
  t.bulkEraseEE = 24;
  t.oddEvenByteSwap = 25;
  t.dipLccTranslation = 26;
  t.wordWidth = 27;
  t.ioFormat = 28;
  t.labelSetting2 = 29;
  t.labelSetting4 = 30;
  t.ioOffset = "1234ABCD";
  t.ioBlockSize = "00A000";
  t.beginRam = "00B000";
  t.beginDevice = "00C000";
  t.deviceBlockSize = "00D000";
  t.dataSource = "c:\\data\\boot.hex";
  t.deviceNames = {"AMD 27C256", "INTEL 27C256", "TI *", "F/P 1234", "KEEP_CURRENT"};
  t.ramFillValue = "5A";
  t.ioBegin = "00E000";
  // Six raw bytes that must survive a round trip, unlike the reserved stretch at 233, which has no
  // field in the record.
  t.reserved625 = {0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6};
  t.labelText = {"L1", "L2", "L3", "L4", "L5", "L6", "L7", "L8"};
  t.labelSetting5 = 31;
  t.labelSetting6 = 32;
  t.ramFillMode = 33;
  t.labelSetting3 = 0x1234;
  t.labelSetting7 = 34;
  t.labelSetting1 = 35;
  t.serialVectorTest = 36;
  t.highSpeedDrivers = 37;
  t.compensatedVectors = -2;
  t.customCommands = {"C1", "C2", "C3"};
  t.serialSetting1 = 38;
  t.serialHex1 = "ABCDEF";
  t.serialText1 = "serial one";
  t.serialSetting2 = 39;
  t.serialSetting3 = 40;
  t.serialSetting4 = 41;
  t.serialSetting5 = 42;
  t.serialSetting6 = 43;
  t.serialSetting7 = 44;
  t.serialHex2 = "FEDCBA";
  t.serialSetting8 = 45;
  t.serialSetting9 = 46;
  t.serialSetting10 = 47;
  t.serialText2 = "serial two";
  t.serialFlag1 = 48;
  t.serialFlag2 = 49;
  t.setSize = 50;
  t.programmerTypeIndex = 51;
  t.labelFlag1 = 52;
  t.labelFlag2 = 53;
  t.labelFlag3 = 54;
  t.programFromMaster = 55;
  t.enableSpecialData = 56;
  t.continuityCheck = -300;  // 0xFED4
  t.dataSumcheck = "0007FF3C";
  return t;
}

// One run of the expected record. The bytes are held as ints from 0 to 255 and narrowed when they
// are copied.
struct Bytes {
  int offset;
  std::vector<int> bytes;
};
// Pads with blanks to the field width, as stored texts are. A text longer than the width would be
// cut here without notice, so keep the literals within it.
std::vector<int> Text(const std::string& text, int width) {
  std::vector<int> out(text.begin(), text.end());
  out.resize(width, ' ');
  return out;
}

// Each row starts where the one before it ends, so a changed width moves all later offsets.
// Numbers take two bytes, low byte first: three flags at 77 reach 83, and twelve numbers at 113
// reach 137. Neighbouring texts may share a row, as at 617, where two characters of fill value and
// six of I/O begin reach 625. Fields follow the disk order, not the order of their numbered names.
std::vector<Bytes> HandWrittenFixture() {
  return {
      {0, Text("EPROM 27C256 LOT A", 25)},
      {25, Text("Boot code, rev 3", 40)},
      {65, Text("03-15-1996", 10)},
      {75, {3, 0}},
      {77, {1, 0, 2, 0, 3, 0}},
      {83, {4, 0, 5, 0, 6, 0}},
      {89, {7, 0, 8, 0, 9, 0}},
      {95, {10, 0, 11, 0, 12, 0}},
      {101, {13, 0, 14, 0, 15, 0}},
      {107, {16, 0, 17, 0, 18, 0}},
      {113, {19, 0, 20, 0, 21, 0, 22, 0, 23, 0, 24, 0, 25, 0, 26, 0, 27, 0, 28, 0, 29, 0, 30, 0}},
      {137, Text("1234ABCD", 8)},
      {145, Text("00A00000B00000C00000D000", 24)},
      {169, Text("c:\\data\\boot.hex", 64)},
      {233, Text("", 64)},  // reserved: blanks
      {297, Text("AMD 27C256", 64)},
      {361, Text("INTEL 27C256", 64)},
      {425, Text("TI *", 64)},
      {489, Text("F/P 1234", 64)},
      {553, Text("KEEP_CURRENT", 64)},
      {617, Text("5A00E000", 8)},
      {625, {0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6}},
      {631, Text("L1", 18)},
      {649, Text("L2", 18)},
      {667, Text("L3", 18)},
      {685, Text("L4", 18)},
      {703, Text("L5", 18)},
      {721, Text("L6", 18)},
      {739, Text("L7", 18)},
      {757, Text("L8", 18)},
      {775, {31, 0, 32, 0, 33, 0, 0x34, 0x12, 34, 0, 35, 0, 36, 0, 37, 0, 0xFE, 0xFF}},
      {793, Text("C1", 20)},
      {813, Text("C2", 20)},
      {833, Text("C3", 20)},
      {853, {38, 0}},
      {855, Text("ABCDEF", 6)},
      {861, Text("serial one", 64)},
      {925, {39, 0, 40, 0, 41, 0, 42, 0, 43, 0, 44, 0}},
      {937, Text("FEDCBA", 6)},
      {943, {45, 0, 46, 0, 47, 0}},
      {949, Text("serial two", 20)},
      {969, {48, 0, 49, 0, 50, 0, 51, 0, 52, 0, 53, 0, 54, 0, 55, 0, 56, 0, 0xD4, 0xFE}},
      {989, Text("0007FF3C", 8)},
      {997, {0, 0, 0}},
  };
}

// Builds the record and checks the table itself: an offset written twice or never written fails
// here, so a slip in the table is not mistaken for a codec fault.
TaskRecordBytes FixtureBytes() {
  TaskRecordBytes bytes{};
  std::vector<bool> covered(kTaskRecordSize, false);
  for (const Bytes& row : HandWrittenFixture()) {
    for (size_t i = 0; i < row.bytes.size(); ++i) {
      size_t at = static_cast<size_t>(row.offset) + i;
      EXPECT_FALSE(covered[at]) << "fixture overlaps at " << at;
      covered[at] = true;
      bytes[at] = static_cast<uint8_t>(row.bytes[i]);
    }
  }
  for (int i = 0; i < kTaskRecordSize; ++i) EXPECT_TRUE(covered[i]) << "fixture misses " << i;
  return bytes;
}

TEST(TaskRecordCodec, EveryFieldAtItsOffsetAndBackAgain) {
  const TaskRecordBytes expected = FixtureBytes();
  const TaskRecordBytes encoded = EncodeTaskRecord(DistinctRecord());
  // Compared byte by byte so that a failure names its offset, which leads straight to the row in
  // the table.
  for (int i = 0; i < kTaskRecordSize; ++i) {
    EXPECT_EQ(encoded[i], expected[i]) << "byte " << i;
  }
  // Decodes the table's bytes and not the encoder's output, so two matching mistakes cannot cancel
  // out.
  EXPECT_EQ(DecodeTaskRecord(expected), DistinctRecord());
}

TEST(TaskRecordCodec, ReservedBytesAt233AreNeverReadAndTextsLoseOnlyTrailingBlanks) {
  TaskRecordBytes bytes = EncodeTaskRecord(TaskRecord{});
  // Fills the reserved stretch with something other than blanks. Encoding again must give blanks,
  // which shows that the old content is not carried along.
  for (int i = 233; i < 297; ++i) bytes[i] = 'x';
  const std::string name = "  LEAD AND TRAIL  ";
  std::copy(name.begin(), name.end(), bytes.begin());
  TaskRecord read = DecodeTaskRecord(bytes);
  EXPECT_EQ(read.taskName, "  LEAD AND TRAIL");
  TaskRecordBytes again = EncodeTaskRecord(read);
  for (int i = 233; i < 297; ++i) EXPECT_EQ(again[i], ' ') << i;
  // The name loses its two trailing blanks when read, and padding puts them back when it is
  // written. The bytes before 233 therefore come back unchanged.
  EXPECT_TRUE(std::equal(again.begin(), again.begin() + 233, bytes.begin()));
}

TEST(TaskRecordCodec, OverlongTextsAreCutToTheirWidth) {
  TaskRecord t;
  t.taskName = std::string(30, 'N');
  t.ioOffset = "123456789";
  TaskRecordBytes bytes = EncodeTaskRecord(t);
  // The 26th byte is the first of the description, which is empty. A blank there shows that the
  // long name did not run into the next field.
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 26), std::string(25, 'N') + ' ');
  // Offset 145 starts the next field, whose default begins with 0. A 9 there would mean that the
  // ninth character had spilled over.
  EXPECT_EQ(std::string(bytes.begin() + 137, bytes.begin() + 146),
            "12345678"
            "0");
}

class TaskRecordRules : public ::testing::Test {
 protected:
  // The repair of programmer types depends on which ones are selectable, so the tables have to be
  // filled before a rule runs.
  void SetUp() override {
    BuildStartupTables(session);
    FillProgrammerTypeValid(session.tables);
  }
  TestSession t;
  // Refers into the member above, so it must stay declared after it.
  Session& session = t.session;
};

TEST_F(TaskRecordRules, DefaultsFollowTheLabellingSettingAndToday) {
  struct Case {
    int16_t labelling, setting5, setting6, setting7, setting1;
  };
  // Four label settings of a new Task depend on the session's labelling option, so each row pairs
  // an option value with the four expected results.
  const Case cases[] = {{0, 99, 3, 2, 0}, {3, 255, 1, 23, 3}, {1, 255, 7, 23, 1}};
  // Fixes the date for the test. The fifth of March must come out as 03-05-1996, with the month
  // first and both parts padded to two digits.
  t.clock.wallStart = {1996, 3, 5, 10, 0, 0, 0};
  for (const Case& c : cases) {
    session.options.labelSetting9 = c.labelling;
    TaskRecord task = DefaultTaskRecord(session, "NEW");
    SCOPED_TRACE(c.labelling);
    EXPECT_EQ(task.labelSetting5, c.setting5);
    EXPECT_EQ(task.labelSetting6, c.setting6);
    EXPECT_EQ(task.labelSetting7, c.setting7);
    EXPECT_EQ(task.labelSetting1, c.setting1);
    EXPECT_EQ(task.taskName, "NEW");
    EXPECT_EQ(task.dateStamp, "03-05-1996");
  }
  // The rest as the record layout gives it.
  TaskRecord task = DefaultTaskRecord(session, "NEW");
  EXPECT_EQ(task.processCount, 1);
  // Flags use -1 for on. By default the illegal bit check runs in the first process and not in the
  // other two.
  EXPECT_EQ(task.processIllegalBitCheck, (ProcessFlags{-1, 0, 0}));
  EXPECT_EQ(task.processBlankCheck, (ProcessFlags{0, 0, 0}));
  EXPECT_EQ(task.verifyPasses, 2);
  EXPECT_EQ(task.ioFormat, 91);
  EXPECT_EQ(task.labelSetting3, 10001);
  EXPECT_EQ(task.serialFlag1, -1);
  EXPECT_EQ(task.continuityCheck, -1);
  EXPECT_EQ(task.ioOffset, "FFFFFFFF");
}

TEST_F(TaskRecordRules, CleanRepairsWhatARecordFromDiskMayHold) {
  // Both members are plain function pointers, so the lambdas in the table cannot capture anything.
  struct Case {
    const char* what;
    void (*damage)(TaskRecord&);
    void (*repaired)(TaskRecord&);
  };
  // Out-of-range values are replaced by a fixed default and not by the nearest valid one: set size
  // 9 becomes 1, not 8. The I/O begin must be six hex digits in either case, so 0010 is reset for
  // its length and 00G000 for its letter. Rows marked as kept guard against repairing too much.
  const Case cases[] = {
      {"type 25 is listed but not selectable", [](TaskRecord& r) { r.programmerTypeIndex = 25; },
       [](TaskRecord& r) { r.programmerTypeIndex = 0; }},
      {"type beyond the table", [](TaskRecord& r) { r.programmerTypeIndex = 81; },
       [](TaskRecord& r) { r.programmerTypeIndex = 0; }},
      {"type below the table", [](TaskRecord& r) { r.programmerTypeIndex = -1; },
       [](TaskRecord& r) { r.programmerTypeIndex = 0; }},
      {"selectable type kept", [](TaskRecord& r) { r.programmerTypeIndex = 30; },
       [](TaskRecord& r) { r.programmerTypeIndex = 30; }},
      {"set size 9", [](TaskRecord& r) { r.setSize = 9; }, [](TaskRecord& r) { r.setSize = 1; }},
      {"set size 0", [](TaskRecord& r) { r.setSize = 0; }, [](TaskRecord& r) { r.setSize = 1; }},
      {"set size 8 kept", [](TaskRecord& r) { r.setSize = 8; },
       [](TaskRecord& r) { r.setSize = 8; }},
      {"three continuity flags move",
       [](TaskRecord& r) {
         // The three separate flags become the single check: they are cleared and continuityCheck
         // turns to -1. The next row guards the other side, that the check is not switched on
         // without a flag.
         r.processContinuity = {-1, -1, -1};
         r.continuityCheck = 0;
       },
       [](TaskRecord& r) {
         r.processContinuity = {0, 0, 0};
         r.continuityCheck = -1;
       }},
      {"no continuity flag leaves the check off",
       [](TaskRecord& r) {
         r.processContinuity = {0, 0, 0};
         r.continuityCheck = 0;
       },
       [](TaskRecord& r) {
         r.processContinuity = {0, 0, 0};
         r.continuityCheck = 0;
       }},
      {"sumcheck with a zero byte",
       [](TaskRecord& r) {
         // The length is given because the constructor would otherwise stop at the zero byte. The
         // literal is split because \0 followed directly by 4 would be read as one octal escape,
         // giving a single character in place of two.
         r.dataSumcheck = std::string(
             "12\0"
             "4",
             4);
       },
       [](TaskRecord& r) { r.dataSumcheck = ""; }},
      {"I/O begin with a blank", [](TaskRecord& r) { r.ioBegin = "00 000"; },
       [](TaskRecord& r) { r.ioBegin = "000000"; }},
      {"I/O begin cut short by blanks", [](TaskRecord& r) { r.ioBegin = "0010"; },
       [](TaskRecord& r) { r.ioBegin = "000000"; }},
      {"I/O begin with a letter beyond F", [](TaskRecord& r) { r.ioBegin = "00G000"; },
       [](TaskRecord& r) { r.ioBegin = "000000"; }},
      {"lower-case hex kept", [](TaskRecord& r) { r.ioBegin = "00ab0f"; },
       [](TaskRecord& r) { r.ioBegin = "00ab0f"; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TaskRecord read;
    // Cleared first, since a continuity flag set by default could be moved into the check and
    // disturb the rows that are about other fields.
    read.processContinuity = {0, 0, 0};
    c.damage(read);
    // The expected record starts from the damaged one and gets just the named repair. Comparing
    // whole records thus also catches a repair that touches some other field.
    TaskRecord expected = read;
    c.repaired(expected);
    CleanTaskRecord(session, read);
    EXPECT_EQ(read, expected);
  }
}

TEST_F(TaskRecordRules, ApplyingATaskChangesOnlyTheParametersOfBothModes) {
  // Marker values for options that do not belong to a Task. They must still be there after the
  // Task has been applied.
  session.options.logFileName = "c:\\logs\\line4.log";
  session.options.lastDataFile = "old.hex";
  session.options.programmerType = 10;
  TaskRecord task = DistinctRecord();
  // The form a record has after cleaning: the process flags are clear and the single check carries
  // the setting.
  task.processContinuity = {0, 0, 0};
  task.continuityCheck = -1;
  // Values the validation accepts.
  task.processIllegalBitCheck = {0, -1, 0};
  // Most values of DistinctRecord were chosen to differ from one another, not to be valid, so the
  // numeric settings are replaced here. The texts stay and are looked for at the end.
  task.processBlankCheck = {-1, 0, 0};
  task.processProgram = {-1, 0, 0};
  task.processVerify = {0, 0, 0};
  task.processLabel = {-1, 0, 0};
  task.logicVerifyOption = 1;
  task.verifyPasses = 1;
  task.rejectCountOption = 1;
  task.securityOption = 9;
  task.electronicIdCheck = 0;
  task.bulkEraseEE = 1;
  task.oddEvenByteSwap = 1;
  task.dipLccTranslation = 0;
  task.wordWidth = 16;
  task.ioFormat = 83;
  task.labelSetting2 = 1;
  task.labelSetting4 = 28;
  task.ramFillMode = 2;
  task.labelSetting5 = 10;
  task.labelSetting6 = 2;
  task.labelSetting3 = 500;
  task.labelSetting7 = 5;
  task.labelSetting1 = 2;
  task.serialVectorTest = -1;
  task.highSpeedDrivers = 0;
  task.compensatedVectors = 0;
  task.serialSetting1 = -1;
  task.serialSetting2 = 2;
  task.serialSetting3 = 100;
  task.serialSetting4 = 1;
  task.serialSetting5 = 9999;
  task.serialSetting6 = 1;
  task.serialSetting7 = 2;
  task.serialSetting8 = 8;
  task.serialSetting9 = 1;
  task.serialSetting10 = 1;
  task.serialFlag1 = 0;
  task.serialFlag2 = 77;
  task.setSize = 4;
  task.labelFlag1 = -5;
  task.labelFlag2 = 128;
  task.labelFlag3 = 1;
  task.programFromMaster = -1;
  task.enableSpecialData = -1;

  SettingsRecord record = TaskSettingsRecord(task, session.options);
  // The Task-only tail the setup file leaves zero is filled.
  EXPECT_EQ(RecordInt16(record, 850), 1);
  // The 77 given to serialFlag2 above occurs in no other field set here, so finding it at 852
  // identifies the field. The 20-byte text follows directly at 854.
  EXPECT_EQ(RecordInt16(record, 852), 77);
  EXPECT_EQ(std::string(record.bytes.begin() + 854, record.bytes.begin() + 874),
            "serial two          ");
  // A true result means that the record was refused, as the next test shows, so false is the good
  // case.
  ASSERT_FALSE(ValidateSettingsRecord(record, false));

  // A copy from before the change. Both sets of options are encoded with the same default
  // parameters, so a difference in the bytes can come only from the options.
  SystemOptions before = session.options;
  ApplySettingsRecord(record, false, session.options, session.parameters);
  EXPECT_EQ(session.options.logFileName, "c:\\logs\\line4.log");
  EXPECT_EQ(session.options.lastDataFile, "old.hex");
  EXPECT_EQ(session.options.programmerType, 10);
  EXPECT_EQ(EncodeSettingsRecord(session.options, ProgrammingParameters{}).bytes,
            EncodeSettingsRecord(before, ProgrammingParameters{}).bytes);
  const ProgrammingParameters& p = session.parameters;
  EXPECT_EQ(p.processIllegalBitCheck, 0);  // process 1 only
  EXPECT_EQ(p.processBlankCheck, -1);
  EXPECT_EQ(p.processLabel, -1);
  EXPECT_EQ(p.ioFormat, 83);
  EXPECT_EQ(p.setSize, 4);
  EXPECT_EQ(p.ioBegin, "00E000");
  // The last of eight labels, and below it the last of three commands: an array that was copied
  // short or shifted would show here.
  EXPECT_EQ(p.labelText[7], "L8");
  EXPECT_EQ(p.customCommands[2], "C3");
  EXPECT_EQ(p.serialText2, "serial two");
  EXPECT_EQ(p.serialFlag2, 77);
}

TEST_F(TaskRecordRules, ADamagedFlagStillFailsTheValidation) {
  TaskRecord task;
  // Needed for the damage to show. The flags are or-ed, and -1 has all bits set, so -1 | 5 is
  // still -1 and would pass, whereas 0 | 5 is 5 and is refused.
  task.processContinuity[0] = 0;
  task.continuityCheck = 5;  // or-ed, not made into a flag
  EXPECT_TRUE(ValidateSettingsRecord(TaskSettingsRecord(task, session.options), false));
  // Starts again from a fresh record so that the word width is the only thing wrong with it.
  task = TaskRecord{};
  task.wordWidth = 65;
  EXPECT_TRUE(ValidateSettingsRecord(TaskSettingsRecord(task, session.options), false));
  // The undamaged default passes, so the two refusals above come from the damage.
  EXPECT_FALSE(ValidateSettingsRecord(TaskSettingsRecord(TaskRecord{}, session.options), false));
}

TEST(ProcessDescription, LongAndShortForms) {
  struct Case {
    bool continuity, blank, illegal, program, verify;
    const char* longForm;
    const char* shortForm;
  };
  // The long form leaves continuity out, so a process with nothing else reads No Operations there
  // but CONT in the short form. Programming brings verification with it: the last row has verify
  // off, yet both forms end with it. When both are set it is named once.
  const Case cases[] = {
      {false, false, false, false, false, "No Operations", "No Operations"},
      {true, false, false, false, false, "No Operations", "CONT"},
      {true, true, true, true, true, "Blank Check/Illegal Bit Check/Program/Verify",
       "CONT/BC/IBC/PROG/TEST"},
      {false, false, false, false, true, "Verify", "TEST"},
      {false, true, false, false, true, "Blank Check/Verify", "BC/TEST"},
      {false, false, true, true, false, "Illegal Bit Check/Program/Verify", "IBC/PROG/TEST"},
  };
  // The final argument picks the form, true for the long one. Each row runs through both, so the
  // two cannot drift apart unnoticed.
  for (const Case& c : cases) {
    EXPECT_EQ(ProcessDescription(c.continuity, c.blank, c.illegal, c.program, c.verify, true),
              c.longForm);
    EXPECT_EQ(ProcessDescription(c.continuity, c.blank, c.illegal, c.program, c.verify, false),
              c.shortForm);
  }
}

}  // namespace
