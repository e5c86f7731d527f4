// The shared dialog loop, the Tab key switch and the navigation among option groups.
#include "screen/dialog.h"

#include <algorithm>

#include "screen/file_name_check.h"
#include "screen/file_selection.h"
#include "screen/help_viewer.h"
#include "screen/keys.h"
#include "screen/mouse_services.h"
#include "screen/prompts.h"
#include "screen/status_line.h"
#include "screen/window_stack.h"
#include "session/session.h"

namespace {

constexpr int kEntryColour = 10;
constexpr int kArrowColour = 23;
constexpr char kDownArrow = 25;

bool IsField(Session& session, int field) {
  return field >= 1 && field <= FieldCount(session);
}

// The file name entry of that number; entries naming no field of the table are ignored.
const FileNameField* FileFieldOf(Session& session, const Dialog& dialog, int field) {
  for (const FileNameField& f : dialog.fileFields)
    if (f.field == field && IsField(session, field)) return &f;
  return nullptr;
}

std::string Fitted(const std::string& text, int width) {
  if (static_cast<int>(text.size()) <= width) return text;
  return text.substr(0, static_cast<size_t>(std::max(width - 1, 0))) + '\x10';
}

void OpenFileSelection(Session& session, const FileNameField& f) {
  std::string current = EntryValue(session, f.field);
  std::string chosen;
  if (SelectFile(session, current, f.pattern, f.requiredExtension, f.title, f.showCurrent,
                 f.noneText, chosen) == 0) {
    SetFieldText(session, f.field, Fitted(chosen, FieldAt(session, f.field).width));
  }
}

// A click on the arrow right of a file name field.
bool ArrowClicked(Session& session, const Dialog& dialog, const FileNameField*& hit) {
  for (const FileNameField& f : dialog.fileFields) {
    if (!IsField(session, f.field)) continue;
    const Field& field = FieldAt(session, f.field);
    int column = EntryAreaColumn(field) + EntryShownWidth(field);
    if (ClickInWindowZone(session, session.screen.windowDepth, field.row, column, column)) {
      hit = &f;
      return true;
    }
  }
  return false;
}

void SetPassHelp(Session& session, const Dialog& dialog, int field) {
  int help = dialog.helpItem;
  if (field >= 1 && field <= static_cast<int>(dialog.fieldHelp.size()) &&
      dialog.fieldHelp[field - 1] != 0)
    help = dialog.fieldHelp[field - 1];
  session.run.helpItem = static_cast<int16_t>(help);
}

void ShowFieldPrompt(Session& session, const Dialog& dialog, int field) {
  std::string text;
  if (dialog.prompt) text = dialog.prompt(session, field);
  if (text.empty()) text = StandardPrompt(session, field);
  ShowPrompt(session, text);
  ShowCursorForField(session, field);
}

// A file name field's own check; the error box names the fault.
bool FileNameGood(Session& session, const FileNameField& f) {
  std::string name = EntryValue(session, f.field);
  if (!f.checkName || name.empty()) return true;
  if (!ValidateFileName(session, name, f.requiredExtension, false, true)) return false;
  if (static_cast<int>(name.size()) <= FieldAt(session, f.field).width)
    SetFieldText(session, f.field, name);
  return true;
}

bool Validate(Session& session, Dialog& dialog, int field) {
  if (field == 0 || field > FieldCount(session)) return true;
  const FileNameField* file = FileFieldOf(session, dialog, field);
  if (file != nullptr && !FileNameGood(session, *file)) return false;
  return !dialog.validate || dialog.validate(session, field);
}

// Every field checked before the dialog is accepted; false with the user in the failed one.
bool ValidateAll(Session& session, Dialog& dialog) {
  for (int n = 1; n <= FieldCount(session); ++n) {
    if (!Validate(session, dialog, n)) {
      RefocusField(session, dialog.cancelField, n);
      dialog.previousField = n;
      return false;
    }
  }
  return true;
}

// When the focus moved since the last check, the field that was left is checked; a failure
// puts the user back into it.
bool CheckLeftField(Session& session, Dialog& dialog) {
  int current = CurrentField(session);
  if (current == dialog.previousField) return true;
  int left = dialog.previousField;
  dialog.previousField = current;
  if (Validate(session, dialog, left)) return true;
  RefocusField(session, dialog.cancelField, left);
  dialog.previousField = left;
  return false;
}

void DefaultKey(Session& session, Dialog& dialog, const DialogEvent& ev) {
  const FileNameField* file = FileFieldOf(session, dialog, ev.field);
  if (ev.key == kF1) {
    ShowHelp(session);
  } else if (ev.key == kF2 && file != nullptr) {
    OpenFileSelection(session, *file);
  } else if (!dialog.order.empty() && ev.key != 0 && !ev.keyUsed) {
    MoveInOptionGroups(session, ev.key, dialog.order, dialog.kinds, ev.field, FieldCount(session));
  }
}

}  // namespace

void OpenDialog(Session& session, const std::string& title, int width, int height, int colour,
                int firstField) {
  OpenCenteredWindow(session, width, height, colour, true);
  WindowTitle(session, title);
  SetEntryColour(session, kEntryColour);
  CreateFieldTable(session, 0, firstField);
}

int RunDialogLoop(Session& session, Dialog& dialog) {
  if (!dialog.order.empty()) {
    ApplyOptionGroups(session, dialog.order);
    if (!dialog.tabKeysDisabled) DisableTabKeys(session);
    dialog.tabKeysDisabled = true;
  }
  dialog.previousField = CurrentField(session);
  int window = session.screen.windowDepth;
  while (true) {
    if (!CheckLeftField(session, dialog)) continue;  // a move made by the last pass
    SetPassHelp(session, dialog, CurrentField(session));
    ShowFieldPrompt(session, dialog, CurrentField(session));
    WaitMouseOrKey(session, window);
    const FileNameField* arrow = nullptr;
    if (ArrowClicked(session, dialog, arrow)) {
      SetCurrentField(session, arrow->field);
      OpenFileSelection(session, *arrow);
      continue;
    }
    DialogEvent ev = RunDialog(session);
    SetPassHelp(session, dialog, ev.field);
    ShowFieldPrompt(session, dialog, ev.field);
    if (!CheckLeftField(session, dialog)) continue;
    DialogStep step = dialog.onEvent ? dialog.onEvent(session, ev) : DialogStep::kDefault;
    if (step == DialogStep::kCancel) return -1;
    if (step == DialogStep::kAccept && ValidateAll(session, dialog)) return 0;
    if (step != DialogStep::kDefault) continue;
    const FileNameField* file = FileFieldOf(session, dialog, ev.field);
    if (ev.byMouse && file != nullptr && IsDoubleClick(session)) OpenFileSelection(session, *file);
    if (ev.action == 1 && ev.field != 0 && ev.field == dialog.cancelField) return -1;
    if (ev.action == 1 && ev.field != 0 && ev.field == dialog.okField) {
      if (ValidateAll(session, dialog)) return 0;
      continue;
    }
    if (ev.key == kEnter) {
      if (ValidateAll(session, dialog)) return 0;
      continue;
    }
    if (ev.key == kEsc) return -1;
    DefaultKey(session, dialog, ev);
    CheckHelpRequest(session);
  }
}

void CloseDialog(Session& session, Dialog& dialog) {
  if (dialog.tabKeysDisabled) EnableTabKeys(session);
  dialog.tabKeysDisabled = false;
  HideCursor(session);
  CloseWindow(session);
}

int AddOkButton(Session& session, int column, int row, int colour) {
  return AddButton(session, column, row, "< OK >", colour | 15, colour);
}

int AddPlainButton(Session& session, int column, int row, const std::string& label, int colour) {
  return AddButton(session, column, row, label, colour, colour);
}

int AddFileNameEntry(Session& session, int column, int row, const std::string& label, int width,
                     const std::string& text) {
  int field = AddEntry(session, column, row, label, width, kEntryLower, "", text);
  WindowPrint(session, EntryAreaColumn(FieldAt(session, field)) + width, row, kArrowColour,
              std::string(1, kDownArrow));
  return field;
}

std::string StandardPrompt(Session& session, int field) {
  if (field < 1 || field > FieldCount(session)) return session.screen.statusPrompt;
  const Field& f = FieldAt(session, field);
  switch (f.kind) {
    case FieldKind::kEntry:
      if (f.allowed == DIGITS_DECIMAL) return PROMPT_DECIMAL;
      if (f.allowed == DIGITS_HEX) return PROMPT_HEX;
      if (f.flags == kEntryLower) return PROMPT_FILENAME;
      return PROMPT_TEXT;
    case FieldKind::kOption:
      return PROMPT_OPTION;
    case FieldKind::kCheck:
      return PROMPT_CHECK;
    case FieldKind::kList:
    case FieldKind::kBrowser:
      return PROMPT_LIST;
    case FieldKind::kButton:
      if (f.label.find("Cancel") != std::string::npos) return PROMPT_CANCEL;
      if (f.label.find("Exit") != std::string::npos) return PROMPT_EXIT;
      return PROMPT_OK;
  }
  return PROMPT_TEXT;
}

void ShowCursorForField(Session& session, int field) {
  bool entry = field >= 1 && field <= FieldCount(session) &&
               FieldAt(session, field).kind == FieldKind::kEntry;
  if (entry) {
    const Field& f = FieldAt(session, field);
    PlaceCursor(session, EntryCursorColumn(f), f.row);
    ShowCursor(session);
  } else {
    HideCursor(session);
  }
}

void RefocusField(Session& session, int cancelField, int field) {
  if (cancelField) SetCurrentField(session, cancelField);
  SetCurrentField(session, field);
}

std::string EntryValue(Session& session, int field) {
  std::string text = FieldText(session, field);
  size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  size_t last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

void DisableTabKeys(Session& session) {
  SetNavigationKey(session, 1, 0);
  SetNavigationKey(session, 2, 0);
}

void EnableTabKeys(Session& session) {
  SetNavigationKey(session, 1, kTab);
  SetNavigationKey(session, 2, kShiftTab);
}
