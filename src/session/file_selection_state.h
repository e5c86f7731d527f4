// The working state of the file selection dialog: where it stands (drive, path,
// specification), how a typed text moves it, and the two lists read from the disk.
#pragma once

#include <string>
#include <vector>

struct Session;

// The lists' capacities as if 64 KiB of string space were free: X = 65536 - 4096, a fifth of
// it for directories and drives at 18 bytes an entry, the rest for files at 16.
inline constexpr int kFreeStringSpace = 65536;
inline constexpr int kListSpace = kFreeStringSpace - 4096;
inline constexpr int kDirectoryCapacity = kListSpace / 5 / 18;
inline constexpr int kFileCapacity = (kListSpace - kListSpace / 5) / 16;

struct FileSelectionPlace {
  char drive = 'C';           // upper case
  std::string path = "\\";    // from the root, starting and ending with "\", small letters
  std::string specification;  // the file part: a name or a wildcard
  bool started = false;       // false until the first text was taken
};

// Moves the place by a typed text: a drive, a relative or absolute path, ".." parts, a
// directory, a file name or a wildcard (an empty text changes nothing). A text that is not a
// good DOS name is reported and the pattern taken instead. Returns true when the text named a
// directory or a drive, or gave a wildcard, so that the lists are to be shown again rather
// than a file chosen.
bool InterpretEntry(Session& session, FileSelectionPlace& place, const std::string& text,
                    const std::string& pattern);

// 0 when the drive is usable, 21 when it is not ready, 15 when there is no such drive.
[[nodiscard]] int ProbeDrive(Session& session, char letter);

// The DOS current directory of a drive as a path from the root ending in "\", small letters.
std::string DriveDirectory(Session& session, char drive);

struct FileLists {
  bool usable = true;                    // the drive and path could be read
  std::vector<std::string> files;        // names as on the disk
  std::vector<std::string> directories;  // "..", directory names, then drives as "[-C-]"
  size_t firstDrive = 0;                 // index of the first drive entry
};
// Reads the directory of the place. Over capacity and unready floppy drives are reported.
FileLists ReadFileLists(Session& session, const FileSelectionPlace& place);
