// The "System Status" window of the main screen and the picture of the PC and programmer.
#pragma once

struct Session;

inline constexpr int kStatusNormal = 0;
inline constexpr int kStatusCounting = 1;
inline constexpr int kStatusLoadingMaster = 2;

void DrawStatusFrame(Session& session);
// Writes the status lines; f2Active shows the "< F2=View >" button bright.
void ShowSystemStatus(Session& session, int mode, bool f2Active);
// Without whole only the programmer box, its name and the link are drawn again.
void DrawSystemPicture(Session& session, bool whole);
// The refresh the main loop makes after every command: normal mode with the F2 button.
void RefreshStatusWindow(Session& session);
