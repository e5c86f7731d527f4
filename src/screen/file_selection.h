// The file selection dialog every file name field opens with F2: a name, path or wildcard
// typed in, or a walk through directories and drives in two lists.
#pragma once

#include <string>

struct Session;

// Returns 0 with the chosen name in result (drive, path and name in small letters; empty when
// the user emptied the name), or -1 (cancelled) with result = fileName. Host names that are
// not DOS 8.3 names are listed, so the user sees what is there, but cannot be chosen.
[[nodiscard]] int SelectFile(Session& session, const std::string& fileName,
                             const std::string& pattern, const std::string& requiredExtension,
                             const std::string& title, bool showCurrent,
                             const std::string& noneText, std::string& result);
