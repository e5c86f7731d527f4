// Directory and drive operations of the file access layer, for the file selection dialog and
// the disk checks. Their failures go through the quiet trap: ioError is set, no text, no box.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host_files.h"

struct Session;

using FoundFile = HostDirEntry;  // name, attributes, isDirectory, size

// A search in progress: FindFirst reads the directory, FindNext hands out the rest.
struct FileSearch {
  std::vector<FoundFile> entries;
  size_t next = 0;
};

// The first entry matching spec (drive + path + pattern, "c:\data\*.*"), in name order;
// false when none matches or the directory cannot be read (then ioError is set).
[[nodiscard]] bool FindFirst(Session& session, FileSearch& search, std::string_view spec,
                             FoundFile& found);
[[nodiscard]] bool FindNext(FileSearch& search, FoundFile& found);

// 0 ready, 21 not ready, 15 no such drive.
[[nodiscard]] int DriveStatus(Session& session, char letter);
// The current drive letter (upper case).
[[nodiscard]] char CurrentDrive(const Session& session);
// Free bytes where a file at path would go; -1 with ioError set when that cannot be read.
[[nodiscard]] int64_t FreeDiskSpace(Session& session, std::string_view path);
