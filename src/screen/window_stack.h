// The stack of nested windows (at most nine) and the whole-screen saves around dialogs.
#pragma once

struct Session;

// Pushes a window; the new window's number is the new windowDepth. A divider runs across
// the window two rows above its bottom frame, for the buttons of a box.
void OpenWindow(Session& session, int left, int top, int right, int bottom, int frameStyle,
                int colour, bool withDivider);
// A window centred on the screen in the display's frame style; its text origin is recorded
// for WindowColumn and WindowRow.
void OpenCenteredWindow(Session& session, int width, int height, int colour, bool withDivider);
void CloseWindow(Session& session);
void PushFullScreenWindow(Session& session);
void PopFullScreenWindow(Session& session);
// Screen position of a text position of the top centred window.
int WindowColumn(const Session& session, int column);
int WindowRow(const Session& session, int row);
// Two levels of whole-screen copies; deeper levels only count.
void SaveScreen(Session& session);
void RestoreScreen(Session& session);
