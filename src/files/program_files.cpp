// Where the program's own files are: the current directory first, then the CMFILES directory.
#include "files/program_files.h"

#include "files/file_access.h"
#include "session/session.h"

std::string FilesDirectoryFrom(std::string_view cmfiles) {
  std::string directory(cmfiles);
  if (!directory.empty() && directory.back() != '\\') directory += '\\';
  return directory;
}

std::string ResolveProgramFile(Session& session, std::string_view name, bool keepIfMissing) {
  // The caller's quiet setting is put back afterwards, so a reader that keeps file errors
  // quiet around the whole read stays quiet when it opens the file it was given.
  Flag quiet = session.run.ioErrorsQuiet;
  session.run.ioErrorsQuiet = kTrue;
  std::string path;
  if (FileExists(session, name)) {
    path = std::string(name);
  } else if (!session.run.filesDirectory.empty() &&
             FileExists(session, session.run.filesDirectory + std::string(name))) {
    path = session.run.filesDirectory + std::string(name);
  } else if (keepIfMissing) {
    path = std::string(name);
  }
  session.run.ioErrorsQuiet = quiet;
  return path;
}
