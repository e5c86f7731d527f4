#include "files/file_directory.h"

#include "files/file_access.h"
#include "session/session.h"

bool FindFirst(Session& session, FileSearch& search, std::string_view spec, FoundFile& found) {
  session.run.ioError = kFalse;
  search = FileSearch{};
  if (const int code = HostListDirectory(session.files.drives, spec, search.entries); code != 0) {
    TrapFileErrorQuietly(session, code);
    return false;
  }
  return FindNext(search, found);
}

bool FindNext(FileSearch& search, FoundFile& found) {
  if (search.next >= search.entries.size()) return false;
  found = search.entries[search.next++];
  return true;
}

int DriveStatus(Session& session, char letter) {
  session.run.ioError = kFalse;
  const int status = HostDriveStatus(session.files.drives, letter);
  if (status != 0) TrapFileErrorQuietly(session, status);
  return status;
}

char CurrentDrive(const Session& session) {
  return HostCurrentDrive(session.files.drives);
}

int64_t FreeDiskSpace(Session& session, std::string_view path) {
  session.run.ioError = kFalse;
  int64_t bytes = 0;
  if (const int code = HostFreeSpace(session.files.drives, path, bytes); code != 0) {
    TrapFileErrorQuietly(session, code);
    return -1;
  }
  return bytes;
}
