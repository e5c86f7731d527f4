// Pieces the parameter dialogs share: the start every one makes, and the order and kinds
// strings of their option groups.
#pragma once

#include <initializer_list>
#include <span>
#include <string>

#include "screen/dialog.h"

struct Session;

// Saves the screen; false (after putting it back) when that failed, and the dialog then does
// nothing. Otherwise marks the RAM sumcheck unknown and the Task name blank.
[[nodiscard]] bool BeginParameterDialog(Session& session);
void EndParameterDialog(Session& session);

// Adds a group of fields to the dialog's order and kinds strings (screen/dialog.h); a list of
// field numbers written in place.
inline void AddOrderGroup(Dialog& dialog, std::initializer_list<int> fields, bool radio) {
  AddOrderGroup(dialog, std::span<const int>(fields.begin(), fields.size()), radio);
}
