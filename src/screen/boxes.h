// The modal message, error and confirm boxes every part of the program reports through.
#pragma once

#include <string>
#include <vector>

struct Session;

// Lines of a message, split at carriage returns.
std::vector<std::string> MessageLines(const std::string& message);

// A box with one button; Enter, Esc, Space or a click on the button closes it.
void MessageBox(Session& session, const std::string& title, const std::string& message,
                const std::string& buttonLabel, int windowColour, int buttonColour);
// Shows the message with an OK button; a "~" and four digits in it set the help item.
// While no window is open the text waits in pendingMessage for the main loop.
void ErrorBox(Session& session, const std::string& message);
// Hands the file layer the error box, so file failures are shown like every other error.
void InstallErrorBoxes(Session& session);
// Two buttons; returns the chosen one, 1 or 2 (Esc gives 2).
[[nodiscard]] int ConfirmBox(Session& session, const std::string& title, const std::string& message,
                             const std::string& label1, const std::string& label2, int windowColour,
                             int buttonColour, int defaultButton);
