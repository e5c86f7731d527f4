// The setup file CM.SET: one settings record, read at start-up and written at exit.
#include "settings/setup_file.h"

#include <span>
#include <string>

#include "files/file_access.h"
#include "files/program_files.h"
#include "screen/boxes.h"
#include "screen/file_name_check.h"
#include "session/session.h"

namespace {

// Moves the settings record between the setup file and the session. A read goes through path
// lookup, open, one block read and validation, and hands the record back without applying it, so
// the caller can act on the result code first. A save encodes the shared state, writes a
// replacement and commits it when no step has raised ioError. The file services report through
// that flag, which is why it is cleared at the start and tested after the steps. FailRead ends a
// failed read: it closes the file if it was opened and ends the quiet mode.
int FailRead(Session& session, bool close) {
  if (close) CloseFile(session, kSetupFileNumber);
  session.run.ioErrorsQuiet = kFalse;
  return 9;
}

}  // namespace

int ReadSetupFile(Session& session, SettingsRecord& record) {
  session.run.ioError = kFalse;
  session.run.ioErrorsQuiet = kTrue;
  session.run.setupFilePath = ResolveProgramFile(session, kSetupFileName, false);
  if (session.run.setupFilePath.empty()) {
    ErrorBox(session, "Setup file CM.SET not found~0551");
    return FailRead(session, false);
  }
  CloseFile(session, kSetupFileNumber);
  OpenFile(session, kSetupFileNumber, session.run.setupFilePath, kModeReadBinary);
  if (session.run.ioError) return FailRead(session, false);
  SettingsRecord read;
  int32_t count = ReadBlock(session, kSetupFileNumber, kSettingsRecordSize, read.bytes);
  if (session.run.ioError || count < kSettingsRecordSize) return FailRead(session, true);
  CloseFile(session, kSetupFileNumber);
  session.run.ioErrorsQuiet = kFalse;
  // The caller's record is assigned after a complete read, so result 9 leaves it untouched, while
  // result 10 leaves it holding the invalid bytes.
  record = read;
  return ValidateSettingsRecord(record, true) ? 10 : 0;
}

void ApplySetupRecord(Session& session, const SettingsRecord& record, bool full) {
  ApplySettingsRecord(record, full, session.options, session.parameters);
  // Without full the record's system fields are not applied, so lastImportSource did not come from
  // it and is left untested.
  if (!full || session.options.lastImportSource.empty()) return;
  std::string name = session.options.lastImportSource;
  if (!ValidateFileName(session, name, "", false, false)) session.options.lastImportSource.clear();
}

int SaveSetupFile(Session& session) {
  session.run.ioError = kFalse;
  session.run.setupFilePath = ResolveProgramFile(session, kSetupFileName, true);
  session.run.ioErrorsQuiet = kTrue;
  CloseFile(session, kSetupFileNumber);
  OpenReplacement(session, kSetupFileNumber, session.run.setupFilePath);
  if (session.run.ioError) return 9;
  SettingsRecord record = EncodeSettingsRecord(session.options, session.parameters);
  // Has to stand between encoding and writing, because the encoder fills the Task-only bytes too.
  ClearTaskOnlyFields(record);
  WriteBlock(session, kSetupFileNumber, kSettingsRecordSize, record.bytes);
  if (!session.run.ioError) CommitReplacement(session, kSetupFileNumber);
  // Tested again because the commit can fail as well as the write.
  if (!session.run.ioError) return 0;
  // Closing throws the unfinished copy away; the failure's text stays for the report.
  std::string text = session.run.ioErrorText;
  int16_t help = session.run.helpItem;
  CloseFile(session, kSetupFileNumber);
  session.run.ioError = kTrue;
  session.run.ioErrorText = text;
  session.run.helpItem = help;
  return 9;
}
