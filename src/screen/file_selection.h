// The file selection dialog every file name field opens with F2.
#pragma once

#include <string>

struct Session;

// Returns 0 with the chosen name in result, or -1 (cancelled) with result = fileName.
[[nodiscard]] int SelectFile(Session& session, const std::string& fileName,
                             const std::string& pattern, const std::string& requiredExtension,
                             const std::string& title, bool showCurrent,
                             const std::string& noneText, std::string& result);
