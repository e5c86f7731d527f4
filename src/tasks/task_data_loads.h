// The loads of a Task's programming data that other commands carry out: from a PC file and by
// host download, each in its Task form. True when the data reached the programmer's RAM.
#pragma once

#include <string>

struct Session;

[[nodiscard]] bool LoadTaskDataFromFile(Session& session, const std::string& path);
// With terminal set, the host download runs as a terminal session (the host's own command).
[[nodiscard]] bool LoadTaskDataFromHost(Session& session, bool terminal);
