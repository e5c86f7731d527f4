// Open files of the file access layer (by file number), the file error table, the mapping
// of drive letters onto host directories and the installation's share directory.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/file_names.h"
#include "platform/host_files.h"
#include "session/file_error_table.h"

struct OpenedFile {
  HostFile host;
  int16_t mode = 0;
  int32_t recordLength = 0;  // mode 3 only
  int64_t position = 0;      // byte offset of the next access
  // Mode 0 reads lines through this window of the file.
  std::vector<uint8_t> readBuffer;
  int64_t readBufferStart = 0;
  // Set for a file written by OpenReplacement: it reaches its name only when committed.
  bool isReplacement = false;
  HostReplacement replacement;
};

struct Session;

// Shows a file error to the user. The file layer sits below the screen, so the screen layer
// hands it its error box (InstallErrorBoxes); left empty, errors are only recorded.
using FileErrorReporter = void (*)(Session& session, const std::string& message);

struct FileState {
  FileErrorReporter showError = nullptr;
  std::map<int, OpenedFile> openFiles;
  FileErrorTable errorTable = BuildFileErrorTable();
  // The program sets this from CMDRIVES at start-up; tests set their own.
  DriveMap drives = DefaultDriveMap();
  // The installation's own files as a DOS directory ("C:\usr\share\chipmate\"), asked
  // when CMFILES is not set; the program sets it at start-up, tests leave it empty or set
  // their own.
  std::string installedFilesDirectory;
  // Test seam for stopping a change half way: counting every write, commit, truncation,
  // deletion and creating open from 1, the one numbered failWritesFrom and all after it fail
  // as on a disk that has gone away. 0 leaves every write alone.
  int failWritesFrom = 0;
  int writesSeen = 0;
  // The same for block reads, as from a disk that fails part way through a file.
  int failReadsFrom = 0;
  int readsSeen = 0;
};
