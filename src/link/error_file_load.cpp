// Loading the current programmer type's section of CM.ERR through the file access layer.
#include <string>

#include "files/file_access.h"
#include "files/program_files.h"
#include "link/error_file.h"
#include "screen/boxes.h"
#include "screen/status_line.h"
#include "session/help_items.h"
#include "session/session.h"
#include "session/startup_tables.h"
#include "settings/programmer_type_table.h"

namespace {

constexpr int kLoaded = 0;
constexpr int kFailed = 9;

// The whole file as LF-separated lines; false after a file error (ioError set, not shown).
bool ReadErrorFile(Session& session, const std::string& path, std::string& text) {
  int file = FreeFileNumber(session);
  OpenFile(session, file, path, kModeReadText);
  // ioError is tested before EndOfFile, so a failed open ends the loop before anything is read,
  // and a failed read ends it on the next pass.
  while (session.run.ioError == kFalse && !EndOfFile(session, file)) {
    text += ReadLine(session, file);
    text += '\n';
  }
  // The outcome is taken before CloseFile, so nothing the close does to ioError can change the
  // answer.
  bool ok = session.run.ioError == kFalse;
  CloseFile(session, file);
  return ok;
}

}  // namespace

int LoadErrorMessages(Session& session, bool showProgress) {
  // Cleared before the first step that can fail, so each early return leaves the status at 0 even
  // if an earlier load had set it to -1.
  session.run.errorFileStatus = 0;
  std::string typeName = ProgrammerTypeName(session.tables, session.options.programmerType);
  if (showProgress) ShowPrompt(session, "Loading " + typeName + " error messages...");
  std::string path = ResolveProgramFile(session, kErrorFileName, false);
  if (path.empty()) {
    session.run.helpItem = help::kCMERRNotFound;
    ErrorBox(session, "Error message file CM.ERR not found~0589");
    return kFailed;
  }
  // A value left over from earlier file work would make ReadErrorFile give up without reading a
  // line.
  session.run.ioError = kFalse;
  // The caller's setting is kept and put back, not simply cleared, because the caller may already
  // be running with quiet errors. It is restored before ReportFileError, so the report is made
  // under the caller's setting.
  Flag quiet = session.run.ioErrorsQuiet;
  session.run.ioErrorsQuiet = kTrue;
  std::string text;
  bool read = ReadErrorFile(session, path, text);
  session.run.ioErrorsQuiet = quiet;
  if (!read) {
    ReportFileError(session, "loading messages from CM.ERR");
    return kFailed;
  }
  ErrorSectionResult section = ParseErrorSection(text, typeName, session.protocol.errorTable);
  // Catches both a missing section and a section without usable lines. In the first case the table
  // still holds its previous entries, in the second it has been reset.
  if (section.parsedLines == 0) {
    session.run.helpItem = help::kErrorLoadingCMERR;
    ErrorBox(session, "Error loading messages from CM.ERR~0590");
    return kFailed;
  }
  session.run.errorFileStatus = -1;
  return kLoaded;
}
