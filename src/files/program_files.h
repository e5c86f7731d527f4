// Where the program's own files are: the current directory first, then the CMFILES directory.
#pragma once

#include <string>
#include <string_view>

struct Session;

// The CMFILES value as filesDirectory keeps it: a backslash added when it is missing.
[[nodiscard]] std::string FilesDirectoryFrom(std::string_view cmfiles);

// The name itself when it exists in the current directory; else filesDirectory + name when
// that exists; else the name (keepIfMissing) or the empty text. Failures of the look-up are
// never shown.
[[nodiscard]] std::string ResolveProgramFile(Session& session, std::string_view name,
                                             bool keepIfMissing);
