// The file selection dialog: its window and fields, the event loop, and the check of the
// chosen name.
#include "screen/file_selection.h"

#include "files/file_directory.h"
#include "platform/file_names.h"
#include "screen/boxes.h"
#include "screen/dialog.h"
#include "screen/file_name_check.h"
#include "screen/help_viewer.h"
#include "screen/keys.h"
#include "screen/modal_loop.h"
#include "screen/mouse_services.h"
#include "screen/prompts.h"
#include "screen/status_line.h"
#include "screen/toolkit.h"
#include "screen/window_stack.h"
#include "session/file_selection_state.h"
#include "session/help_items.h"
#include "session/session.h"
#include "text/text_helpers.h"

namespace {

// Runs a modal dialog in which the user types a name, path or wildcard, or picks from a file list
// and a directory-and-drive list. SelectFile sets up a Selection, turns the start text into a
// drive, path and specification, fills the lists and hands over to RunSelection. A move to another
// place goes through ShowLists, which refills both list fields from the disk, so that field
// choices can serve as indexes into sel.lists. A file name ends the dialog only once Accept has
// passed it. The field numbers must follow the order in which SelectFile adds the fields.
constexpr int kNameField = 1, kFileField = 2, kDirectoryField = 3, kOkField = 4, kCancelField = 5;
constexpr int16_t kDialogHelp = help::kFileSelection;
constexpr int16_t kBadPathHelp = help::kBadPathSpecification;
constexpr int kAltN = 0x3100, kAltF = 0x2100, kAltD = 0x2000;
constexpr int kNameWidth = 52;
constexpr int kNoticeColour = 23;
constexpr int kShadowColour = 112;
constexpr const char* kNoFiles = " No files";
constexpr const char* kNamePrompt = "Enter filename, path name or wildcard";

// Window rows of the dialog's parts. They all move down by one when the "Currently" line takes row
// 1.
struct Rows {
  int name, path, labels, lists, buttons;
};

struct Selection {
  FileSelectionPlace place;
  // FieldChoice results are used as indexes into these lists, so they must be replaced together
  // with the items of the two list fields.
  FileLists lists;
  // Completes an entry that names only a directory or drive; StartText may replace it with the
  // wildcard the dialog was opened with.
  std::string pattern;
  std::string requiredExtension;
  Rows rows{};
  int colour = 113;
};

// The path ends with a backslash, so a file name can be appended directly: drive 'C' and path
// "\work\" give "C:\work\".
std::string Where(const FileSelectionPlace& place) {
  return std::string(1, place.drive) + ":" + place.path;
}

// Long host names are cut with the triangle, so the columns stay apart.
std::string Shown(const std::string& text, int width) {
  return static_cast<int>(text.size()) > width ? FitText(text, width) : text;
}

void ShowPath(Session& session, const Selection& sel) {
  WindowPrint(session, 2, sel.rows.path, sel.colour, FitText(UpperCase(Where(sel.place)), 64));
  // The notice lands inside the file list's area, which is blank then: ShowLists adds its "No
  // files" line only for a usable place.
  if (!sel.lists.usable)
    WindowPrint(session, 4, sel.rows.lists + 2, kNoticeColour, "Drive and/or path not available");
}

void ShowLists(Session& session, Selection& sel) {
  ShowPrompt(session, "Reading file information...");
  sel.lists = ReadFileLists(session, sel.place);
  std::vector<std::string> files;
  for (const std::string& name : sel.lists.files) files.push_back(Shown(name, 13));
  // This line has no counterpart in sel.lists.files, so code that takes the field's choice must
  // check it against that vector first.
  if (files.empty() && sel.lists.usable) files.push_back(kNoFiles);
  std::vector<std::string> directories;
  // The two blanks exist only in the field's items. The stored entries stay without them, and
  // ChooseDirectoryEntry relies on that when it picks the letter out of a drive entry.
  for (const std::string& entry : sel.lists.directories)
    directories.push_back(Shown("  " + entry, 16));
  SetFieldItems(session, kFileField, files, 0);
  SetFieldItems(session, kDirectoryField, directories, 0);
  ShowPath(session, sel);
}

void ShowFieldPrompt(Session& session, int field, bool byMouse) {
  if (field == kNameField) {
    if (byMouse) WaitButtonRelease(session);
    ShowPrompt(session, kNamePrompt);
  } else if (field == kOkField) {
    ShowPrompt(session, PROMPT_OK);
  } else if (field == kCancelField) {
    ShowPrompt(session, PROMPT_CANCEL);
  } else {
    ShowPrompt(session, PROMPT_LIST);
  }
  ShowCursorForField(session, field);
}

// The user is put back in the name field with the specification shown again.
void BackToName(Session& session, const Selection& sel) {
  SetFieldText(session, kNameField, sel.place.specification);
  SetCurrentField(session, kFileField);
  SetCurrentField(session, kNameField);
}

// The chosen name must be a good DOS name with the required extension. In the program's
// current directory a bare name is enough, since that directory's Linux path need not be a
// DOS path.
bool Accept(Session& session, const Selection& sel, const std::string& chosen,
            std::string& result) {
  // Two attempts are made: the full path silently, then, if that fails, either the bare name or
  // the full path again with the fault shown. With current directory "c:\longdirname\", the file
  // "c:\longdirname\a.cir" fails as a full path because of the nine-plus letters in its directory,
  // but passes as "a.cir".
  std::string full = LowerCase(chosen);
  if (ValidateFileName(session, full, sel.requiredExtension, false, false)) {
    result = full;
    return true;
  }
  // Without a backslash cut is npos, and cut + 1 wraps to 0, so name becomes the whole text.
  size_t cut = full.rfind('\\');
  std::string name = full.substr(cut + 1);
  char drive = CurrentDrive(session);
  // A plain comparison is enough because both sides are in small letters and DriveDirectory ends
  // its path with a backslash.
  bool here = cut != std::string::npos &&
              full.substr(0, cut + 1) ==
                  LowerCase(std::string(1, drive) + ":") + DriveDirectory(session, drive);
  // A reference, since ValidateFileName may change the text, for example by appending the
  // extension, and the changed text is what goes into result.
  std::string& shown = here ? name : full;
  if (ValidateFileName(session, shown, sel.requiredExtension, false, true)) {
    result = shown;
    return true;
  }
  BackToName(session, sel);
  return false;
}

void CopyHighlightedFile(Session& session, const Selection& sel) {
  // With no files the field still holds its placeholder; the range check then leaves the name
  // field alone. A negative choice would become a huge size_t and fail the check too.
  size_t index = static_cast<size_t>(FieldChoice(session, kFileField));
  if (index < sel.lists.files.size()) SetFieldText(session, kNameField, sel.lists.files[index]);
}

// A drive, "..", or a directory chosen in the second list.
void ChooseDirectoryEntry(Session& session, Selection& sel) {
  size_t index = static_cast<size_t>(FieldChoice(session, kDirectoryField));
  if (index >= sel.lists.directories.size()) return;
  const std::string entry = sel.lists.directories[index];
  FileSelectionPlace& place = sel.place;
  // The position decides what is a drive, not the text, so a directory with a name like "[-x-]" is
  // still treated as a directory. In "[-C-]" the letter is at index 2.
  if (index >= sel.lists.firstDrive) {
    place.drive = entry[2];
    place.path = DriveDirectory(session, place.drive);
  } else if (entry == "..") {
    // The search starts before the trailing backslash. For "\work\sub\" (10 characters) it starts
    // at index 8 and finds index 5, and erasing from 6 leaves "\work\".
    size_t cut = place.path.rfind('\\', place.path.size() - 2);
    place.path.erase(cut + 1);
  } else if (!FileNamePartIsGood(LowerCase(entry), true, false)) {
    // Nothing inside could be chosen: its path is no DOS path.
    session.run.helpItem = kBadPathHelp;
    // Returning here skips ShowLists, so the place and both lists stay as they were.
    ErrorBox(session, "Bad path specification");
    return;
  } else {
    place.path += LowerCase(entry) + "\\";
  }
  ShowLists(session, sel);
}

// OK or Enter in the name field: a wildcard, a directory or a drive shows the lists again;
// a plain name is the choice. Returns true when the dialog ends.
bool TakeNameField(Session& session, Selection& sel, std::string& result) {
  std::string text = EntryValue(session, kNameField);
  // An emptied name is a valid answer: the dialog ends with status 0 and an empty result.
  if (text.empty()) {
    result.clear();
    return true;
  }
  // InterpretEntry works on a copy. If Accept refuses the name, sel.place still describes the
  // directory whose lists are on the screen, and BackToName shows its specification.
  FileSelectionPlace next = sel.place;
  if (!InterpretEntry(session, next, text, sel.pattern)) {
    return Accept(session, sel, Where(next) + next.specification, result);
  }
  sel.place = next;
  ShowLists(session, sel);
  SetFieldText(session, kNameField, sel.place.specification);
  SetCurrentField(session, kNameField);
  return false;
}

// A key chooses at once, but a mouse click must be a double click; a single click in the file list
// merely copies the highlighted name to the name field.
bool ChosenInList(Session& session, const DialogEvent& ev) {
  return ev.action == 1 && (!ev.byMouse || IsDoubleClick(session));
}

int RunSelection(Session& session, Selection& sel, const std::string& fileName,
                 std::string& result) {
  int window = session.screen.windowDepth;
  ShowFieldPrompt(session, CurrentField(session), false);
  // Stays 0 for an accepted or emptied name; only Cancel and Esc change it.
  int status = 0;
  RunModalLoop(
      session, window,
      [&] {
        // Error paths such as a bad directory name put their own help item here, so the dialog's
        // item has to be set again.
        session.run.helpItem = kDialogHelp;
        ShowPath(session, sel);
      },
      [&] {
        DialogEvent ev = RunDialog(session);
        if (ev.key == kAltN) SetCurrentField(session, kNameField);
        if (ev.key == kAltF) SetCurrentField(session, kFileField);
        if (ev.key == kAltD) SetCurrentField(session, kDirectoryField);
        // The Alt keys may just have moved the current field, so the event is given the new field
        // before the prompt and the branches below use it.
        ev.field = CurrentField(session);
        ShowFieldPrompt(session, ev.field, ev.byMouse);
        // Done for each event in the file list, whatever its action, so the name field follows the
        // highlight.
        if (ev.field == kFileField) CopyHighlightedFile(session, sel);
        if (ev.field == kFileField && ev.action == 1) {
          // The empty check keeps the "No files" line from being used as an index into an empty
          // vector.
          if (ChosenInList(session, ev) && !sel.lists.files.empty()) {
            std::string name =
                sel.lists.files[static_cast<size_t>(FieldChoice(session, kFileField))];
            // A refused name falls through to the end of the pass, and the dialog goes on in the
            // name field.
            if (Accept(session, sel, Where(sel.place) + name, result)) return ModalPass{true, 0};
          }
        } else if (ev.field == kDirectoryField && ev.action == 1) {
          if (ChosenInList(session, ev)) ChooseDirectoryEntry(session, sel);
        } else if (ev.action == 1 && (ev.field == kNameField || ev.field == kOkField)) {
          if (TakeNameField(session, sel, result)) return ModalPass{true, 0};
        } else if ((ev.action == 1 && ev.field == kCancelField) || ev.key == kEsc) {
          result = fileName;
          status = -1;
          return ModalPass{true, 0};
        }
        return ModalPass{false, ev.key};
      });
  return status;
}

// The text the dialog starts from; a wildcard name becomes the pattern.
std::string StartText(Session& session, const std::string& fileName, std::string& pattern,
                      std::string& current) {
  // current is emptied below for a wildcard or a refused name, which makes SelectFile show
  // noneText after "Currently:".
  current = fileName;
  std::string start = pattern;
  if (HasFileWildcard(fileName)) {
    std::string spec = fileName;
    if (ValidateFileName(session, spec, "", true, false)) {
      start = spec;
      // "c:\work\*.cir" gives the pattern "*.cir". With neither separator present, npos + 1 wraps
      // to 0 and the whole text is the pattern.
      pattern = spec.substr(spec.find_last_of("\\:") + 1);
    }
    current.clear();
  } else if (!fileName.empty()) {
    start = fileName.substr(0, fileName.find(' '));
    // A directory alone lists its files rather than being refused as a file name.
    if (start.back() == '\\' || start.back() == '/' || start.back() == ':') start += pattern;
  }
  // ValidateFileName changes its argument, so a copy is checked and start keeps its own text for
  // InterpretEntry.
  std::string checked = start;
  if (!ValidateFileName(session, checked, "", true, true)) {
    start = pattern;
    current.clear();
  }
  return start;
}

void DrawFrame(Session& session, const Selection& sel, const std::string& title, bool showCurrent,
               const std::string& currentText) {
  // The extra bottom row matches the shift of one in Rows when the "Currently" line is shown.
  int bottom = showCurrent ? 23 : 22;
  OpenWindow(session, 5, 2, 76, bottom, session.screen.frameStyleBase + 2, sel.colour, true);
  WindowTitle(session, title);
  SetEntryColour(session, 10);
  if (showCurrent) WindowPrint(session, 2, 1, sel.colour, "Currently: " + Shown(currentText, 52));
  WindowFormattedPrint(session, 2, sel.rows.name, sel.colour, "File\\s7Fn\\qame:");
  WindowFormattedPrint(session, 20, sel.rows.labels, sel.colour,
                       " \\s7FF\\qiles                          \\s7FD\\qirs/Drives");
  // With the lists at row 7 the bottom shadow is on row 17 and the side shadows on rows 8 to 16.
  // The bottom strips meet the side ones: 44 characters from column 3 end at column 46, and 18
  // from column 50 end at 67.
  int below = sel.rows.lists + 10;
  WindowPrint(session, 3, below, kShadowColour, std::string(44, '\xDF'));
  WindowPrint(session, 50, below, kShadowColour, std::string(18, '\xDF'));
  for (int r = sel.rows.lists + 1; r < below; ++r) {
    WindowPrint(session, 46, r, kShadowColour, "\xDB");
    WindowPrint(session, 67, r, kShadowColour, "\xDB");
  }
}

}  // namespace

int SelectFile(Session& session, const std::string& fileName, const std::string& pattern,
               const std::string& requiredExtension, const std::string& title, bool showCurrent,
               const std::string& noneText, std::string& result) {
  result = fileName;
  // Cleared first so that the test after SaveScreen sees only an error from that call.
  session.run.ioError = kFalse;
  SaveScreen(session);
  if (session.run.ioError != kFalse) {
    RestoreScreen(session);
    return -1;
  }
  Selection sel;
  sel.pattern = pattern;
  sel.requiredExtension = requiredExtension;
  sel.colour = session.screen.dialogColour;
  sel.rows = showCurrent ? Rows{3, 5, 6, 7, 19} : Rows{2, 4, 5, 6, 18};
  std::string current;
  // Must come before DrawFrame, which needs current, and before InterpretEntry, which needs the
  // pattern this call may replace.
  std::string start = StartText(session, fileName, sel.pattern, current);
  DrawFrame(session, sel, title, showCurrent, current.empty() ? noneText : current);
  // The option object lives until SelectFile returns, so it covers the creation of the lists and
  // the whole event loop.
  ScopedToolkitOption listColour(session, ToolkitOptionId::kListColour, session.screen.listColour);
  CreateFieldTable(session, 5, kNameField);
  AddEntry(session, 13, sel.rows.name, "", kNameWidth, kEntryLower, "", "");
  // Both lists start empty; ShowLists fills them once InterpretEntry has settled the place.
  AddMultiList(session, 2, sel.rows.lists, 14, 3, 8, {}, 0);
  AddList(session, 49, sel.rows.lists, 16, 8, {}, 0);
  AddOkButton(session, 20, sel.rows.buttons, sel.colour);
  AddPlainButton(session, 40, sel.rows.buttons, "< Cancel >", sel.colour);
  (void)InterpretEntry(session, sel.place, start, sel.pattern);
  ShowLists(session, sel);
  SetFieldText(session, kNameField, sel.place.specification);
  int status = RunSelection(session, sel, fileName, result);
  HideCursor(session);
  CloseWindow(session);
  RestoreScreen(session);
  return status;
}
