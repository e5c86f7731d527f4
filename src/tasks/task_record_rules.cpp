// Defaults, repairs and the settings form of a Task record.
#include "tasks/task_record_rules.h"

#include <cstdio>

#include "session/session.h"
#include "settings/programmer_type_table.h"

// Fields not set here keep the initial values that TaskRecord gives them.
TaskRecord DefaultTaskRecord(Session& session, const std::string& name) {
  TaskRecord task;
  task.taskName = name;
  task.dateStamp = TodayStamp(session);
  int16_t labelling = session.options.labelSetting9;
  // With a labelling setting of 0 the values for labelSetting5, 6, 7 and 1 are 99, 3, 2 and 0.
  // Setting 3 gives 255, 1, 23 and 3, and any other setting n gives 255, 7, 23 and n.
  task.labelSetting5 = labelling != 0 ? 255 : 99;
  task.labelSetting6 = labelling == 0 ? 3 : labelling == 3 ? 1 : 7;
  task.labelSetting7 = labelling != 0 ? 23 : 2;
  task.labelSetting1 = labelling;
  return task;
}

std::string TodayStamp(Session& session) {
  TimeOfDay now = session.clock.Now();
  char text[16];
  // The remainders limit month and day to two digits and the year to four, so the stamp fits both
  // the buffer and the 10-character date field. Month 3 and day 7 print as "03-07".
  std::snprintf(text, sizeof text, "%02d-%02d-%04d", now.month % 100, now.day % 100,
                now.year % 10000);
  return text;
}

namespace {

bool IsHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

bool IsSixHexDigits(const std::string& text) {
  if (text.size() != 6) return false;  // trailing blanks were dropped when it was read
  for (char c : text) {
    if (!IsHexDigit(c)) return false;
  }
  return true;
}

}  // namespace

void CleanTaskRecord(Session& session, TaskRecord& task) {
  // Type 0 is what UseTaskProgrammerType takes as the remembered session type.
  if (!IsSelectableType(session.tables, task.programmerTypeIndex)) task.programmerTypeIndex = 0;
  if (task.setSize < 1 || task.setSize > 8) task.setSize = 1;
  // Any non-zero flag, whatever its value, sets continuityCheck to -1 and is then cleared: 0, 5, 0
  // becomes 0, 0, 0. If all three are zero, continuityCheck keeps its stored value, so cleaning a
  // record twice changes nothing more.
  for (int16_t& continuity : task.processContinuity) {
    if (continuity != 0) {
      task.continuityCheck = -1;
      continuity = 0;
    }
  }
  // The cleared text is stored as eight blanks when the record is next encoded.
  if (task.dataSumcheck.find('\0') != std::string::npos) task.dataSumcheck.clear();
  if (!IsSixHexDigits(task.ioBegin)) task.ioBegin = "000000";
}

SettingsRecord TaskSettingsRecord(const TaskRecord& task, const SystemOptions& options) {
  // Working on a copy keeps the Task's data source out of the caller's options.
  SystemOptions o = options;
  o.lastDataFile = task.dataSource;  // carried in the record, applied only to the whole record
  ProgrammingParameters p;
  // Flags are or-ed as stored, so a damaged value still fails the validation.
  p.continuityCheck = static_cast<int16_t>(task.processContinuity[0] | task.continuityCheck);
  // From here on only element 0 of each per-process array is taken, so the flags of processes 2
  // and 3 have no effect on the result.
  p.processIllegalBitCheck = task.processIllegalBitCheck[0];
  p.processBlankCheck = task.processBlankCheck[0];
  p.processProgram = task.processProgram[0];
  p.processVerify = task.processVerify[0];
  p.processLabel = task.processLabel[0];
  p.logicVerifyOption = task.logicVerifyOption;
  p.verifyPasses = task.verifyPasses;
  p.rejectCountOption = task.rejectCountOption;
  p.securityOption = task.securityOption;
  p.electronicIdCheck = task.electronicIdCheck;
  p.bulkEraseEE = task.bulkEraseEE;
  p.oddEvenByteSwap = task.oddEvenByteSwap;
  p.dipLccTranslation = task.dipLccTranslation;
  p.ioFormat = task.ioFormat;
  p.wordWidth = task.wordWidth;
  p.setSize = task.setSize;
  p.programFromMaster = task.programFromMaster;
  p.enableSpecialData = task.enableSpecialData;
  p.ioOffset = task.ioOffset;
  p.ioBlockSize = task.ioBlockSize;
  p.ioBegin = task.ioBegin;
  p.beginRam = task.beginRam;
  p.beginDevice = task.beginDevice;
  p.deviceBlockSize = task.deviceBlockSize;
  p.ramFillMode = task.ramFillMode;
  p.ramFillValue = task.ramFillValue;
  p.labelText = task.labelText;
  p.labelSetting1 = task.labelSetting1;
  p.labelSetting2 = task.labelSetting2;
  p.labelSetting3 = task.labelSetting3;
  p.labelSetting4 = task.labelSetting4;
  p.labelSetting5 = task.labelSetting5;
  p.labelSetting6 = task.labelSetting6;
  p.labelSetting7 = task.labelSetting7;
  p.labelFlag1 = task.labelFlag1;
  p.labelFlag2 = task.labelFlag2;
  p.labelFlag3 = task.labelFlag3;
  p.serialVectorTest = task.serialVectorTest;
  p.highSpeedDrivers = task.highSpeedDrivers;
  p.compensatedVectors = task.compensatedVectors;
  p.customCommands = task.customCommands;
  p.serialSetting1 = task.serialSetting1;
  p.serialHex1 = task.serialHex1;
  p.serialText1 = task.serialText1;
  p.serialFlag1 = task.serialFlag1;
  p.serialSetting2 = task.serialSetting2;
  p.serialSetting3 = task.serialSetting3;
  p.serialSetting4 = task.serialSetting4;
  p.serialSetting5 = task.serialSetting5;
  p.serialSetting6 = task.serialSetting6;
  p.serialSetting7 = task.serialSetting7;
  p.serialHex2 = task.serialHex2;
  p.serialSetting8 = task.serialSetting8;
  p.serialSetting9 = task.serialSetting9;
  p.serialSetting10 = task.serialSetting10;
  p.serialFlag2 = task.serialFlag2;
  p.serialText2 = task.serialText2;
  // The Task's programmer type, device names and process count are not among the copied fields. A
  // caller that needs the type in force has to switch it separately, as UseTaskProgrammerType
  // does.
  return EncodeSettingsRecord(o, p);
}

std::string ProcessDescription(bool continuity, bool blankCheck, bool illegalBitCheck, bool program,
                               bool verify, bool longForm) {
  struct Piece {
    bool present;
    const char* longText;
    const char* shortText;
  };
  // The order of the rows is the order in the text. Continuity shows only in the short form, so
  // its long text stays empty. Verify is left out when program is set, because the program piece
  // already names it.
  const Piece pieces[] = {
      {continuity && !longForm, "", "/CONT"},          {blankCheck, "/Blank Check", "/BC"},
      {illegalBitCheck, "/Illegal Bit Check", "/IBC"}, {program, "/Program/Verify", "/PROG/TEST"},
      {verify && !program, "/Verify", "/TEST"},
  };
  std::string text;
  for (const Piece& piece : pieces) {
    if (piece.present) text += longForm ? piece.longText : piece.shortText;
  }
  // Every piece starts with "/", and substr(1) drops the first one: blank check with program gives
  // "/BC/PROG/TEST" and returns "BC/PROG/TEST". The test for empty must come first, since
  // substr(1) throws on an empty text. Continuity alone in the long form ends as "No Operations".
  return text.empty() ? "No Operations" : text.substr(1);
}

// process indexes the arrays directly, so it must be 0 to 2. continuityCheck belongs to the whole
// Task and therefore puts "CONT" into the short description of every process.
std::string TaskProcessDescription(const TaskRecord& task, int process, bool longForm) {
  return ProcessDescription(
      task.processContinuity[process] != 0 || task.continuityCheck != 0,
      task.processBlankCheck[process] != 0, task.processIllegalBitCheck[process] != 0,
      task.processProgram[process] != 0, task.processVerify[process] != 0, longForm);
}
