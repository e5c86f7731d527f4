// The catalogue over the file access layer, the status line and the keyboard poll.
#include "catalogue/device_file_io.h"

#include <span>

#include "files/file_access.h"
#include "files/program_files.h"
#include "link/protocol_keys.h"
#include "screen/boxes.h"
#include "screen/status_line.h"
#include "session/session.h"
#include "session/startup_tables.h"
#include "settings/programmer_type_table.h"

namespace {

// Runs a file operation with its failures recorded but not shown.
template <typename Operation>
void Quietly(Session& session, Operation operation) {
  // The previous value is put back rather than kFalse, so a caller that has already silenced
  // errors, as LoadDeviceFile does while reading, stays silent afterwards.
  const Flag saved = session.run.ioErrorsQuiet;
  session.run.ioErrorsQuiet = kTrue;
  operation();
  session.run.ioErrorsQuiet = saved;
}

}  // namespace

std::string CatalogueTypeCode(const Session& session) {
  return ProgrammerTypeCode(session.tables, session.options.programmerType);
}

std::string CatalogueTypeName(const Session& session) {
  return ProgrammerTypeName(session.tables, session.options.programmerType);
}

std::string LocateCatalogueFile(Session& session, const std::string& name) {
  std::string path = ResolveProgramFile(session, name, false);
  session.run.ioError = kFalse;  // a failed look-up only means the file is not there
  return path;
}

std::string LocateCatalogueFileForWriting(Session& session, const std::string& name) {
  std::string path = ResolveProgramFile(session, name, true);
  // A name found nowhere is normal for a new file, so the miss must not be left behind as an
  // error.
  session.run.ioError = kFalse;
  return path;
}

// Reading and replacing share kDeviceFileNumber, so one must be closed before the other is opened;
// OpenNewDeviceFile closes it first for this reason.
bool OpenDeviceBytes(Session& session, const std::string& path) {
  Quietly(session, [&] { OpenFile(session, kDeviceFileNumber, path, kModeReadBinary); });
  return session.run.ioError == kFalse;
}

// The destination must have room for count bytes, and count must fit an int32_t. End of file and a
// failed read both give 0, so the caller has to look at ioError to tell them apart. Failures are
// not silenced here; that is left to the caller's ioErrorsQuiet.
std::size_t ReadDeviceBytes(Session& session, uint8_t* destination, std::size_t count) {
  const int32_t got = ReadBlock(session, kDeviceFileNumber, static_cast<int32_t>(count),
                                std::span<uint8_t>(destination, count));
  return got > 0 ? static_cast<std::size_t>(got) : 0;
}

void SeekDeviceBytes(Session& session, int32_t position) {
  SeekFile(session, kDeviceFileNumber, position);
}

void CloseDeviceBytes(Session& session) {
  CloseFile(session, kDeviceFileNumber);
}

bool OpenDeviceReplacement(Session& session, const std::string& path) {
  Quietly(session, [&] { OpenReplacement(session, kDeviceFileNumber, path); });
  return session.run.ioError == kFalse;
}

// May be called repeatedly between OpenDeviceReplacement and the commit, as the update does for
// each list line.
bool WriteDeviceRecords(Session& session, std::span<const uint8_t> bytes) {
  Quietly(session, [&] {
    WriteBlock(session, kDeviceFileNumber, static_cast<int32_t>(bytes.size()), bytes);
  });
  return session.run.ioError == kFalse;
}

bool CommitDeviceReplacement(Session& session) {
  Quietly(session, [&] { CommitReplacement(session, kDeviceFileNumber); });
  return session.run.ioError == kFalse;
}

// Uses the ioErrorText of the moment, so a caller that does other file or port work first must
// save the text and put it back, as Finish does.
void ReportCatalogueFileError(Session& session, const std::string& action) {
  ErrorBox(session, session.run.ioErrorText + "...\r...while " + action);
}

std::string CatalogueCurrentDirectory(Session& session) {
  std::string directory;
  Quietly(session, [&] { directory = CurrentDirectory(session, ""); });
  if (session.run.ioError != kFalse) directory.clear();
  // Not knowing the directory is no failure for the caller, which falls back to the bare file
  // name.
  session.run.ioError = kFalse;
  return directory;
}

bool OpenCustomText(Session& session, const std::string& path) {
  session.catalogue.customFileNumber = FreeFileNumber(session);
  // With no free number nothing is opened and ioError is not set here; the false result is the
  // sign.
  if (session.catalogue.customFileNumber == 0) return false;
  Quietly(session,
          [&] { OpenFile(session, session.catalogue.customFileNumber, path, kModeReadText); });
  return session.run.ioError == kFalse;
}

// The error flag is tested after EndOfFile, so a failure raised by that test also ends the
// reading. After a false result the line must not be used.
bool ReadCustomText(Session& session, std::string& line) {
  const int file = session.catalogue.customFileNumber;
  if (file == 0 || EndOfFile(session, file) || session.run.ioError != kFalse) return false;
  line = ReadLine(session, file);
  return session.run.ioError == kFalse;
}

void CloseCustomText(Session& session) {
  if (session.catalogue.customFileNumber != 0)
    CloseFile(session, session.catalogue.customFileNumber);
  // Zero marks the file as closed: a second close does nothing and ReadCustomText returns false.
  session.catalogue.customFileNumber = 0;
}

void ShowCataloguePrompt(Session& session, const std::string& prompt) {
  ShowPrompt(session, prompt);
}

void ResetListingKeys(Session& session) {
  ResetStopKeys(session);
}

void PollListingKeys(Session& session) {
  PollKeyboard(session);
}
