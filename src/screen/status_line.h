// The status line on screen row 25: the prompt of the current context and "< F1=Help >".
#pragma once

#include <string>

struct Session;

inline constexpr int kStatusColour = 30;

// Prints " " + text fitted to 65 cells; nothing happens when the text is already shown.
void ShowPrompt(Session& session, const std::string& text);
void ShowHelpMarker(Session& session);
void HideHelpMarker(Session& session);
