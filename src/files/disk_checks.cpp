#include "files/disk_checks.h"

#include <string>

#include "files/file_access.h"
#include "files/file_directory.h"
#include "platform/file_error_codes.h"
#include "session/help_items.h"
#include "session/session.h"
#include "text/text_helpers.h"

DiskSpace EnoughDiskSpace(Session& session, std::string_view path, int64_t bytesNeeded) {
  // The space is measured on the file system the file would be written to, which on this
  // host may differ from the one at the root of its drive.
  const int64_t freeBytes = FreeDiskSpace(session, path.empty() ? std::string_view(".") : path);
  if (session.run.ioError || freeBytes < bytesNeeded) return DiskSpace::kInsufficient;
  return DiskSpace::kEnough;
}

bool CheckDrive(Session& session, char letter) {
  const int status = DriveStatus(session, letter);
  if (status == drive_status::kReady) return true;
  if (status == drive_status::kNotReady) {
    session.run.helpItem = help::kDiskNotReady;
    ShowFileError(session, "Drive not ready");
  } else {
    ShowFileError(session, "Error reading drive " + UpperCase(std::string(1, letter)));
  }
  return false;
}
