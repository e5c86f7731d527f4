// The transfer dialog: a data file name (or a host command) and the I/O format.
#pragma once

#include <string>

struct Session;

// Returns true when cancelled. Accepted, the text becomes lastDataFile (or hostCommand in
// host mode) and the chosen format ioFormat. A file name must be a good DOS name and not
// blank; a host command is taken as typed, blank allowed.
[[nodiscard]] bool TransferDialog(Session& session, bool hostMode, const std::string& title);
