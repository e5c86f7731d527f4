// Load Task: the whole system set up as a Task defines it, the programming data included.
#pragma once

#include <string>

struct Session;

// Sets currentTaskName to the name when the Task was loaded; leaves it blank otherwise.
void LoadTask(Session& session, const std::string& name);
