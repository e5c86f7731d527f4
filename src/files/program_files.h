// Where the program's own files are: the current directory first, then the CMFILES directory,
// or without CMFILES the installed share directory.
#pragma once

#include <string>
#include <string_view>

struct DriveMap;
struct Session;

// The CMFILES value as filesDirectory keeps it: a backslash added when it is missing.
[[nodiscard]] std::string FilesDirectoryFrom(std::string_view cmfiles);

// The host directory of an installation's own files as installedFilesDirectory keeps it: a
// DOS directory on the drive that holds it, ending in a backslash ("C:\usr\share\chipmate\"
// for /usr/share/chipmate on the default map); empty when no drive holds it.
[[nodiscard]] std::string InstalledFilesDirectoryFrom(const DriveMap& drives,
                                                      std::string_view hostDirectory);

// The name itself when it exists in the current directory; else filesDirectory + name when
// that exists; else, when there is no filesDirectory and the name is not kept for writing
// (keepIfMissing), installedFilesDirectory + name when that exists; else the name
// (keepIfMissing) or the empty text. Failures of the look-up are never shown.
[[nodiscard]] std::string ResolveProgramFile(Session& session, std::string_view name,
                                             bool keepIfMissing);
