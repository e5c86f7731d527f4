// Loading the device file of the programmer type in use into the manufacturer table, and
// opening it again for each query.
#pragma once

struct Session;

// 0 loaded, 9 not (the message is shown); sets deviceListsPresent.
[[nodiscard]] int LoadDeviceFile(Session& session, bool showMessage);
// False (message shown, ioError set) when the file cannot be found or opened.
[[nodiscard]] bool OpenDeviceFile(Session& session);
void CloseDeviceFile(Session& session);
