// Resolving a device name of the custom section into the device or family/pinout code that
// the user's custom name file gives for it.
#pragma once

#include <string>

struct Session;

// deviceName itself when it is not a custom name; the translation (familyPinoutCode set)
// when it is; "" after a message when it cannot be used.
[[nodiscard]] std::string TranslateCustomName(Session& session);
