// Where the program's own files are: the current directory first, then the CMFILES directory,
// or without CMFILES the installed share directory.
#include "files/program_files.h"

#include "files/file_access.h"
#include "platform/file_names.h"
#include "session/session.h"

std::string FilesDirectoryFrom(std::string_view cmfiles) {
  std::string directory(cmfiles);
  if (!directory.empty() && directory.back() != '\\') directory += '\\';
  return directory;
}

std::string InstalledFilesDirectoryFrom(const DriveMap& drives, std::string_view hostDirectory) {
  if (hostDirectory.empty() || hostDirectory.front() != '/') return {};
  const char drive = DriveOfHostDirectory(drives, hostDirectory);
  if (drive == 0) return {};
  return FilesDirectoryFrom(HostToDosDirectory(drives, drive, hostDirectory));
}

namespace {

bool ExistsIn(Session& session, const std::string& directory, std::string_view name) {
  return !directory.empty() && FileExists(session, directory + std::string(name));
}

}  // namespace

std::string ResolveProgramFile(Session& session, std::string_view name, bool keepIfMissing) {
  // The caller's quiet setting is put back afterwards, so a reader that keeps file errors
  // quiet around the whole read stays quiet when it opens the file it was given.
  Flag quiet = session.run.ioErrorsQuiet;
  session.run.ioErrorsQuiet = kTrue;
  const RunState& run = session.run;
  const std::string& installed = session.files.installedFilesDirectory;
  std::string path;
  if (FileExists(session, name)) {
    path = std::string(name);
  } else if (ExistsIn(session, run.filesDirectory, name)) {
    path = run.filesDirectory + std::string(name);
  } else if (keepIfMissing) {
    // A file about to be written never goes to the installed directory, which belongs to
    // the installation, not to the user.
    path = std::string(name);
  } else if (run.filesDirectory.empty() && ExistsIn(session, installed, name)) {
    path = installed + std::string(name);
  }
  session.run.ioErrorsQuiet = quiet;
  return path;
}
