// The Session Data Logging dialog: logging on or off, and the log file's name.
#pragma once

#include <string>

#include "text/flags.h"

struct Session;

// Changes the two values only when the dialog is accepted with a good file name (an empty
// name is allowed; a name without extension gets ".log").
void SessionLoggingDialog(Session& session, Flag& enabled, std::string& fileName);
