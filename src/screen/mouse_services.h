// Mouse services of the screen layer: click zones with press feedback, help requests by mouse,
// waiting for input, double clicks, and the pointer tests of the main menu loop.
#pragma once

struct Session;

// 0-based screen positions. True when the left button was pressed and released on the zone.
[[nodiscard]] bool ClickInZone(Session& session, int firstColumn, int lastColumn, int row);
// Positions inside the window (from 0).
[[nodiscard]] bool ClickInWindowZone(Session& session, int window, int row, int firstColumn,
                                     int lastColumn);
// Opens help on a click on "< F1=Help >", or on the right button when rightButtonHelp is set.
void CheckHelpRequest(Session& session);
// Shows the screen and waits for a key or a mouse press; true when the left button is down.
bool WaitMouseOrKey(Session& session, int window = 0);
// Waits while the left button stays down on the row it was pressed on.
void WaitButtonRelease(Session& session);
// True when less than 0.5 s passed since the previous call; every call records the time.
bool IsDoubleClick(Session& session);
bool PointerOnHelpMarker(Session& session);
// Returns flag when the pointer is on the status window's "< F2=View >" button, else 0.
int PointerOnStatusButton(Session& session, int flag);
// True when the status window shows its button and it was clicked; the shell then runs the
// report's view.
[[nodiscard]] bool ClickOnStatusButton(Session& session);
