// How DOS names meet the host: drive letters mapped onto host directories (CMDRIVES),
// "\" as "/", DOS wildcards, and host error numbers as DOS file error codes. Pure functions.
#pragma once

#include <array>
#include <string>
#include <string_view>

// Host directory of each drive letter A..Z; an empty entry is a drive that is not there.
struct DriveMap {
  std::array<std::string, 26> roots{};
  const std::string& Root(char letter) const;
};

// C: is the host root "/" and no other drive exists.
DriveMap DefaultDriveMap();
// The value of CMDRIVES, for example "c=/,d=/mnt/usb": comma-separated letter=directory
// pairs over the default map; "x=" with nothing after it removes drive x; malformed entries
// are ignored.
DriveMap ParseDriveMap(std::string_view value);

// Drive (upper-case letter) whose directory holds hostDirectory, the deepest such mapping;
// 0 when none does.
char DriveOfHostDirectory(const DriveMap& drives, std::string_view hostDirectory);

struct HostPath {
  int error = 0;  // file error code: 64 bad name, 71 drive not mapped
  std::string path;
};
// The host path of a DOS name. "\" becomes "/"; a drive letter is replaced by its directory;
// "\x" without a drive starts at the directory of the current drive (the drive holding
// currentDirectory, else C:); a name without drive and leading "\" stays relative.
HostPath DosToHostPath(const DriveMap& drives, std::string_view dosName,
                       std::string_view currentDirectory);
// "C:\WORK\DATA" for the host directory /work/data on drive C: mapped to "/".
std::string HostToDosDirectory(const DriveMap& drives, char drive, std::string_view hostDirectory);

bool HasFileWildcard(std::string_view name);
// DOS wildcard match, letters in either case: "*" any run, "?" one character, and a
// pattern ending in ".*" also takes names without an extension ("*.*" takes every name).
bool WildcardMatch(std::string_view pattern, std::string_view name);

// The file error code (52..76) for a host error number, or 1000 + the number when the table
// has no better match.
int FileErrorFromErrno(int hostError);
