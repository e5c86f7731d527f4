// The check of DOS file names (drive, 8.3 path parts, wildcards, a required extension).
#pragma once

#include <string>
#include <string_view>

struct Session;

// Checks name as a DOS file name and returns whether it is valid. The name is changed in
// place: "/" becomes "\" (a Linux user's habit), letters become small, and a name without an
// extension gets requiredExtension appended. With showErrors the first fault found is shown
// in an error box with its help item.
[[nodiscard]] bool ValidateFileName(Session& session, std::string& name,
                                    std::string_view requiredExtension, bool allowWildcards,
                                    bool showErrors);

// Whether one part of a path is good: directory parts allow "." and ".." and refuse
// wildcards; file parts allow wildcards when asked. No part holds a control character.
[[nodiscard]] bool FileNamePartIsGood(std::string_view part, bool isDirectory, bool allowWildcards);
