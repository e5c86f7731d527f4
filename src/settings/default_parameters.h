// The "Restore Defaults" reset of the programming parameters.
#pragma once

struct Session;

// Puts every resettable programming parameter back to its default, forgets the Task the
// system was set up for and resets labelSetting8. Process flags, the I/O format and the
// label texts keep their values.
void RestoreDefaultParameters(Session& session);
