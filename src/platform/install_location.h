// Where an installed copy of the program keeps its own files (error messages, help, device
// files): the share directory of the installation the running executable belongs to.
#pragma once

#include <string>
#include <string_view>

// The directory of the running executable, links resolved; empty when the system does not
// say.
[[nodiscard]] std::string ExecutableDirectory();

// executableDirectory + "/" + besideExecutable (a path relative to the executable's
// directory, e.g. "../share/chipmate") when that is a directory, so an installation moved to
// another prefix still finds its files; else compiledIn, the share directory of the prefix
// the program was built for.
[[nodiscard]] std::string InstalledDataDirectory(std::string_view executableDirectory,
                                                 std::string_view besideExecutable,
                                                 std::string_view compiledIn);
