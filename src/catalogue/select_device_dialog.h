// The Select Device dialog: the device typed, or picked from the manufacturer and device
// lists of the catalogue or from the programmer's algorithm lists.
#pragma once

#include <cstdint>
#include <string>

#include "catalogue/device_entry.h"

struct Session;

// Edits name, code and variant (deviceVariant meaning); all three stay as they were when the
// dialog is cancelled or cannot open. 0 chosen, -1 not.
[[nodiscard]] int SelectDeviceDialog(Session& session, SelectMode mode,
                                     const std::string& initialText, std::string& name,
                                     std::string& code, int16_t& variant);

// The Select Device menu command on the session's device; a new device leaves the Task and
// makes the data source and sumcheck undetermined.
void SelectDeviceCommand(Session& session);
