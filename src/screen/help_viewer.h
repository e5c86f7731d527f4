// Context help: shows the topic of run.helpItem. Help never opens from inside help.
#pragma once

struct Session;

void ShowHelp(Session& session);
