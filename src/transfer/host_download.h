// Load RAM from Host: the programmer takes data in while the PC relays what a host computer
// on the host port sends, pacing the host with XON/XOFF, until the programmer answers.
#pragma once

#include <string>

struct Session;

// The Data menu runs HostDownload(session, false, false) after the transfer dialog; a Task
// with the data source Host Download or Terminal/Host runs it with fromTask and its terminal
// flag (a VT100 terminal on the host port first, until the user leaves it) and the Task's
// sumcheck. A load result of transfer/load_finish.h.
[[nodiscard]] int HostDownload(Session& session, bool fromTask, bool terminal,
                               const std::string& taskDataSumcheck = {});
