// The loop every dialog runs: prompts per field kind, the cursor only in entry fields, checks
// when a field is left, accept and cancel, help, file name fields with F2, and the navigation
// among option groups that the program does itself.
//
// A dialog is written as:
//   OpenDialog(session, "Set Preferences", 63, 11, session.screen.dialogColour);
//   AddCheck(session, 2, 1, "Sound On", session.options.soundEnabled != kFalse);
//   Dialog d;
//   d.okField = AddOkButton(session, 15, 8, session.screen.dialogColour);
//   d.cancelField = AddPlainButton(session, 34, 8, "< Cancel >", session.screen.dialogColour);
//   d.fieldHelp = {help::kSoundOn, help::kOKButton, help::kCancelButton};
//   if (RunDialogLoop(session, d) == 0) session.options.soundEnabled = AsFlag(FieldState(session,
//   1)); CloseDialog(session, d);
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "screen/toolkit.h"
#include "session/help_items.h"

struct Session;

// What a dialog's own event handler tells the loop.
enum class DialogStep {
  kDefault,  // go on with the standard handling of the event
  kHandled,  // the dialog did everything; next pass
  kAccept,   // end as accepted (fields are still checked first)
  kCancel,   // end without change
};

// A file name entry: F2, a double click on it or a click on its arrow open the file selection.
struct FileNameField {
  int field = 0;
  std::string pattern = "*.*";
  std::string requiredExtension;
  std::string title = "Data File";
  bool showCurrent = false;
  std::string noneText;
  // A non-empty name is checked as a DOS file name (no wildcards) when the field is left and
  // when the dialog is accepted; the checked name (small letters, extension added) is put back.
  bool checkName = true;
};

struct Dialog {
  int helpItem = 0;            // set on every pass
  std::vector<int> fieldHelp;  // help item per field (index field - 1); 0 keeps helpItem
  // Option groups: order and kinds strings; when set, Tab and Shift-Tab reach the loop and
  // move by the group rules, and options of one group exclude each other.
  std::string order;
  std::string kinds;
  int okField = 0;      // accepts when chosen
  int cancelField = 0;  // leaves without change when chosen ("< Cancel >" or "< Exit >")
  std::vector<FileNameField> fileFields;
  // Prompt of the current field; empty (or no function) gives the prompt of its kind.
  std::function<std::string(Session&, int field)> prompt;
  // Check of a field that is left, and of every field when accepting; false keeps the user in
  // that field (the check shows its own message or puts the old text back).
  std::function<bool(Session&, int field)> validate;
  // The dialog's own actions; runs after the prompt is shown, before the standard handling.
  std::function<DialogStep(Session&, const DialogEvent&)> onEvent;

  // Kept by the loop.
  int previousField = 0;
  bool tabKeysDisabled = false;
};

// Opens the centred window with divider and title, entry colour 10, and an empty field table
// whose first current field is firstField.
void OpenDialog(Session& session, const std::string& title, int width, int height, int colour,
                int firstField = 1);
// Runs passes until the dialog is accepted (0) or left without change (-1).
[[nodiscard]] int RunDialogLoop(Session& session, Dialog& dialog);
// Gives the Tab keys back when the loop took them, and closes the window.
void CloseDialog(Session& session, Dialog& dialog);

// Buttons in the standard colours: "< OK >" gets (colour OR 15, colour), others colour twice.
int AddOkButton(Session& session, int column, int row, int colour);
int AddPlainButton(Session& session, int column, int row, const std::string& label, int colour);
// An entry field for file names (lower case, any character) with its arrow right of it.
int AddFileNameEntry(Session& session, int column, int row, const std::string& label, int width,
                     const std::string& text);
// The prompt of a field's kind: entry fields by their character set and flags, buttons by
// their label.
std::string StandardPrompt(Session& session, int field);
// Shows the cursor in an entry field, hides it elsewhere.
void ShowCursorForField(Session& session, int field);
// Makes the cancel button current and right after it the field, so the user is back in it.
void RefocusField(Session& session, int cancelField, int field);
// Trimmed entry text of a field.
std::string EntryValue(Session& session, int field);

void DisableTabKeys(Session& session);
void EnableTabKeys(Session& session);
// The 1-based position of the field's two-digit item in the order string, 0 when absent.
int FieldPosition(std::string_view order, int field);
// Moves the current field for an arrow key, Tab or Shift-Tab by the option group rules;
// returns the new current field, 0 when the key does nothing.
int MoveInOptionGroups(Session& session, int key, std::string_view order, std::string_view kinds,
                       int currentField, int lastField);
// Gives the options of each group of the order string their own group number.
void ApplyOptionGroups(Session& session, std::string_view order);
// Adds a group of fields to the dialog's order and kinds strings; radio options are selected
// when moved onto.
void AddOrderGroup(Dialog& dialog, std::span<const int> fields, bool radio);
