// The modal message, error and confirm boxes every part of the program reports through.
#pragma once

#include <string>

struct Session;

// Shows the message with an OK button; a "~" and four digits in it set the help item.
// While no window is open the text waits in pendingMessage for the main loop.
void ErrorBox(Session& session, const std::string& message);
