// The host file system under the file access layer: opening, reading and writing at byte
// positions, deleting, listing with DOS wildcards, free space, drive status, the current
// directory, safe replacement and child commands. Every call returns a DOS file error code
// (0 when it worked); names are DOS names, mapped through the drive map.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/file_names.h"

// One open host file; closes itself when dropped.
class HostFile {
 public:
  HostFile() = default;
  explicit HostFile(int descriptor) : fd_(descriptor) {}
  HostFile(HostFile&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  HostFile& operator=(HostFile&& other) noexcept;
  HostFile(const HostFile&) = delete;
  HostFile& operator=(const HostFile&) = delete;
  ~HostFile();

  bool IsOpen() const { return fd_ >= 0; }
  int Descriptor() const { return fd_; }
  // Closes now; the code of a failing close (data not written) is returned.
  [[nodiscard]] int Close();

 private:
  int fd_ = -1;
};

enum class HostOpenMode {
  kReadExisting,  // read only; the file must exist
  kWriteEmptied,  // write; created or emptied
  kAppend,        // write at the end; created when missing
  kReadWrite,     // read and write anywhere; created when missing
};

// The host path of a DOS name relative to the process's current directory, each path part
// that does not exist as written matched in its directory without regard to case.
[[nodiscard]] int ResolveDosName(const DriveMap& drives, std::string_view dosName,
                                 std::string& hostPath);
// The case-insensitive look-up alone, on a host path: parts that exist are kept, the first
// part found nowhere and everything after it stay as written.
std::string MatchHostCase(const std::string& hostPath);

[[nodiscard]] int HostOpen(const DriveMap& drives, std::string_view dosName, HostOpenMode mode,
                           HostFile& file);
// Opens the file for reading and writing (created when missing) and waits for an exclusive
// lock on it, held until the file is closed. When the name was replaced or removed while
// waiting, the file now under the name is opened and locked instead.
[[nodiscard]] int HostOpenLocked(const DriveMap& drives, std::string_view dosName, HostFile& file);
// Reads at offset until the buffer is full or the file ends; got says how many bytes came.
[[nodiscard]] int HostReadAt(const HostFile& file, int64_t offset, std::span<uint8_t> buffer,
                             size_t& got);
// Writes every byte at offset; an offset below 0 writes at the end (append mode).
[[nodiscard]] int HostWriteAt(const HostFile& file, int64_t offset, std::span<const uint8_t> bytes);
[[nodiscard]] int HostFileSize(const HostFile& file, int64_t& size);
// Cuts the file back to size bytes (undoing an append that failed half way).
[[nodiscard]] int HostTruncate(const HostFile& file, int64_t size);

[[nodiscard]] int HostDelete(const DriveMap& drives, std::string_view dosName);
// Whether a file (not a directory) of that name exists; wildcards allowed in the last part.
// A missing directory is 76, an unmapped drive 71.
[[nodiscard]] int HostFileExists(const DriveMap& drives, std::string_view dosName, bool& exists);

struct HostDirEntry {
  std::string name;
  uint8_t attributes = 0;  // DOS bits: 0x01 read-only, 0x10 directory, 0x20 archive
  bool isDirectory = false;
  int64_t size = 0;
};
inline constexpr uint8_t kAttributeReadOnly = 0x01;
inline constexpr uint8_t kAttributeDirectory = 0x10;
inline constexpr uint8_t kAttributeArchive = 0x20;
// Directories and files matching the last part of spec ("c:\data\*.dat"; an empty last part
// means "*.*"), sorted by name. Names beginning with "." are hidden and left out, and so is
// anything that is neither a file nor a directory.
[[nodiscard]] int HostListDirectory(const DriveMap& drives, std::string_view dosSpec,
                                    std::vector<HostDirEntry>& entries);

// The drive holding the process's current directory ('C' when none does).
char HostCurrentDrive(const DriveMap& drives);
// "C:\WORK" style current directory of a drive ("", "c" or "c:"); other drives than the
// current one stand at their root.
[[nodiscard]] int HostCurrentDirectory(const DriveMap& drives, std::string_view driveText,
                                       std::string& dosDirectory);
// Free bytes for a file at dosPath: the file system of the deepest existing directory on
// the way to it.
[[nodiscard]] int HostFreeSpace(const DriveMap& drives, std::string_view dosPath, int64_t& bytes);
// 0 ready, 21 not ready (unmapped, or its directory unreadable), 15 not a drive letter.
int HostDriveStatus(const DriveMap& drives, char letter);

// Safe replacement: a new file is written beside the target and only renamed over it, after
// reaching the disk, when complete. Where the file system allows, the new file has no name
// until then (a crash, even kill -9, leaves nothing behind); elsewhere it has a hidden
// temporary name, removed when the replacement is dropped without being committed, and copies
// a crash left under such names are cleared when the same file is next replaced.
class HostReplacement {
 public:
  HostReplacement() = default;
  HostReplacement(std::string temporary, std::string target)
      : temporaryPath(std::move(temporary)), targetPath(std::move(target)) {}
  HostReplacement(HostReplacement&& other) noexcept;
  HostReplacement& operator=(HostReplacement&& other) noexcept;
  HostReplacement(const HostReplacement&) = delete;
  HostReplacement& operator=(const HostReplacement&) = delete;
  ~HostReplacement();

  std::string temporaryPath;  // the hidden name, if the file has one; empty once committed
  std::string targetPath;
  bool unnamed = false;  // written without a name, linked in at commit
};
[[nodiscard]] int HostBeginReplacement(const DriveMap& drives, std::string_view dosName,
                                       HostFile& file, HostReplacement& replacement);
[[nodiscard]] int HostCommitReplacement(HostFile& file, HostReplacement& replacement);
void HostDiscardReplacement(HostFile& file, HostReplacement& replacement);

// Runs the command through /bin/sh and waits; an empty command runs the user's shell.
// Fails when the shell cannot start, or reports the command not found (53) or not runnable
// (70).
[[nodiscard]] int HostRunCommand(std::string_view command);

// The drive map from the environment variable CMDRIVES.
DriveMap DriveMapFromEnvironment();
