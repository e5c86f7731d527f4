// The file list and the directory-and-drive list of the file selection dialog.
#include <algorithm>

#include "files/file_directory.h"
#include "screen/boxes.h"
#include "session/file_selection_state.h"
#include "session/help_items.h"
#include "session/session.h"
#include "text/text_helpers.h"

namespace {

// Reads from disk what the dialog's two lists show for one drive, path and specification.
// ReadFileLists checks the drive, then searches the directory twice: with "*.*" for its
// subdirectories and with the specification for its files. Directories and drives share one
// vector, and firstDrive marks where the drives begin. Disk errors are cleared from
// session.run.ioError and reach the caller as an unusable result instead.
constexpr int16_t kNotReadyHelp = help::kDiskNotReady;
constexpr int16_t kLimitHelp = help::kDisplayLimit;

// ChooseDirectoryEntry takes the letter from index 2, so this form must not change without it.
std::string DriveEntry(char letter) {
  return std::string("[-") + letter + "-]";
}

// Floppy drives are asked first, so that an empty drive says so at once.
bool FloppyReady(Session& session, char drive) {
  if (drive != 'A' && drive != 'B') return true;
  int status = ProbeDrive(session, drive);
  if (status == 0) return true;
  if (status == 21) {
    session.run.helpItem = kNotReadyHelp;
    ErrorBox(session, "Drive not ready");
  } else {
    ErrorBox(session, std::string("Error reading drive ") + drive + ":");
  }
  return false;
}

void LimitReached(Session& session, int capacity, const char* what) {
  session.run.helpItem = kLimitHelp;
  ErrorBox(session, std::to_string(capacity) + what);
}

// Every entry of the directory matching spec, or false when it cannot be read.
bool Entries(Session& session, const std::string& spec, std::vector<FoundFile>& entries) {
  FileSearch search;
  FoundFile found;
  bool any = FindFirst(session, search, spec, found);
  // A search without a match is no failure: it returns true with no entries. Only an I/O error
  // makes the directory unreadable.
  if (session.run.ioError != kFalse) {
    session.run.ioError = kFalse;
    return false;
  }
  while (any) {
    entries.push_back(found);
    any = FindNext(search, found);
  }
  return true;
}

}  // namespace

int ProbeDrive(Session& session, char letter) {
  int status = DriveStatus(session, letter);
  // A missing or empty drive is an ordinary answer here, so the error must not linger for later
  // file calls.
  session.run.ioError = kFalse;
  return status;
}

FileLists ReadFileLists(Session& session, const FileSelectionPlace& place) {
  FileLists lists;
  std::string where = std::string(1, place.drive) + ":" + place.path;
  std::vector<FoundFile> all;
  std::vector<FoundFile> matching;
  // The order matters: each step runs only if the one before succeeded, so no directory is
  // searched on a drive that did not answer.
  lists.usable = FloppyReady(session, place.drive) && ProbeDrive(session, place.drive) == 0 &&
                 Entries(session, where + "*.*", all) &&
                 Entries(session, where + place.specification, matching);
  session.run.ioError = kFalse;
  if (lists.usable) {
    if (place.path != "\\") lists.directories.push_back("..");
    for (const FoundFile& f : all) {
      // Besides "." and "..", this leaves out every directory whose name starts with a dot.
      if (!f.isDirectory || f.name.starts_with(".")) continue;
      // Two places are kept for A and B, which are added below without a capacity check.
      if (static_cast<int>(lists.directories.size()) >= kDirectoryCapacity - 2) {
        LimitReached(session, kDirectoryCapacity, "-directory display limit");
        break;
      }
      lists.directories.push_back(f.name);
    }
    for (const FoundFile& f : matching) {
      if (f.isDirectory) continue;
      if (static_cast<int>(lists.files.size()) >= kFileCapacity) {
        LimitReached(session, kFileCapacity, "-file display limit");
        break;
      }
      lists.files.push_back(LowerCase(f.name));
    }
  }
  std::sort(lists.directories.begin(), lists.directories.end());
  std::sort(lists.files.begin(), lists.files.end());
  // Drives follow the directories whatever the case of the directory names.
  lists.firstDrive = lists.directories.size();
  // A and B are listed without being probed; FloppyReady asks them once the user goes there.
  lists.directories.push_back(DriveEntry('A'));
  lists.directories.push_back(DriveEntry('B'));
  for (char letter = 'C'; letter <= 'Z'; ++letter) {
    if (static_cast<int>(lists.directories.size()) >= kDirectoryCapacity) break;
    if (letter == place.drive && !lists.usable) continue;
    if (ProbeDrive(session, letter) == 0) lists.directories.push_back(DriveEntry(letter));
  }
  return lists;
}
