// A switch of programmer type: the type's profile, then its error messages and device files.
#pragma once

struct Session;

// ApplyProgrammerType, then the type's error messages and device files (the catalogue reads
// its code width and algorithm lists from the profile, so the profile comes first). Without
// the messages the programmer cannot be used, so its device lists are not loaded either.
// Each loader reports its own failure; a missing file leaves the programmer unusable until
// fixed, but the type is still applied. Returns ApplyProgrammerType's status.
[[nodiscard]] int ApplyProgrammerTypeAndFiles(Session& session);
