// Pieces the parameter dialogs share: the start every one makes, and the order and kinds
// strings of their option groups.
#pragma once

#include <initializer_list>
#include <string>

struct Session;
struct Dialog;

// Saves the screen; false (after putting it back) when that failed, and the dialog then does
// nothing. Otherwise marks the RAM sumcheck unknown and the Task name blank.
[[nodiscard]] bool BeginParameterDialog(Session& session);
void EndParameterDialog(Session& session);

// Adds a group of fields to the dialog's order and kinds strings; radio options are selected
// when moved onto.
void AddOrderGroup(Dialog& dialog, std::initializer_list<int> fields, bool radio);
