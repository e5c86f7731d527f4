// The text-window toolkit: numbered windows with frames, titles and save areas, window-relative
// and formatted printing, the cursor, dialog fields and their run loop step, options and the
// navigation key slots. Everything draws into session.cells; keys and mouse come from the
// console. Menus are in toolkit_menu.h.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console.h"
#include "session/toolkit_state.h"

struct Session;

// ---- Windows ---------------------------------------------------------------------------
// Opens a window over the rectangle (screen positions, frame included) and returns its number.
// With a save area the screen beneath, plus a shadow of two columns and one row, is kept and
// put back exactly when the window closes.
int ToolkitOpenWindow(Session& session, int left, int top, int right, int bottom, int frameStyle,
                      int colour, bool withSaveArea);
void ToolkitCloseWindow(Session& session);
int ToolkitWindowCount(const Session& session);
// The top window; callers open one first.
ToolkitWindow& TopWindow(Session& session);

struct ScreenPosition {
  int column = 1;
  int row = 1;
};
// Screen column and row (from 1) of the first cell inside the window's frame.
ScreenPosition WindowOrigin(const Session& session, int window);

// Drawing in the top window; positions are window-relative from 0; output is clipped to the
// inside of the window.
void WindowTitle(Session& session, std::string_view title, int colour = 0);  // 0: frame colour
void WindowHorizontalLine(Session& session, int row, int colour = 0);        // joined to the frame
void WindowPrint(Session& session, int column, int row, int colour, std::string_view text);
// Inside the text "\s" + two hex digits switches colour, "\q" goes back to the given colour.
void WindowFormattedPrint(Session& session, int column, int row, int colour, std::string_view text);
void WindowClear(Session& session, int colour = 0);  // 0: the window colour
void SetEntryColour(Session& session, int colour);
void SetTextColour(Session& session, int colour);
void ShowCursor(Session& session);
void HideCursor(Session& session);
void PlaceCursor(Session& session, int column, int row);
// The number of cells a formatted text takes on the screen (colour codes take none).
int FormattedLength(std::string_view text);

// ---- Mouse ------------------------------------------------------------------------------
// Reads the console's mouse into session.screen.mouse and returns it.
MouseState ReadMouse(Session& session);
void ShowMousePointer(Session& session);
void HideMousePointer(Session& session);
// 1-based screen cell under the pointer of the stored mouse state.
ScreenPosition PointerCell(const Session& session);

// ---- Options and navigation -------------------------------------------------------------
// The toolkit's numbered options. Only the list colour and the field marks change what is
// drawn; the others are set at start-up and by the display set-up and kept for the record.
enum class ToolkitOptionId : uint8_t {
  kTextSpeed = 1,          // 10 on every display
  kMenuKey = 2,            // key that ends a menu run
  kListColour = 3,         // list boxes' colour; 0: the window's own
  kMenuClickEnds = 9,      // a click outside ends a menu run
  kFillCharacter = 10,     // 32, a blank
  kShadowCharacter = 12,   // 32, a blank
  kShadowColour = 13,      // 7
  kCgaDisplay = 17,        // 1 for the CGA display types
  kDisplayAttribute = 20,  // 8 on colour displays, 7 on monochrome ones
  kMouseCursor = 30,       // 1
  kOptionMarkLeft = 54,    // "(" of an option field
  kOptionMarkRight = 55,   // ")"
  kCheckMarkLeft = 56,     // "[" of a check box
  kCheckMarkRight = 57,    // "]"
};
void SetToolkitOption(Session& session, ToolkitOptionId option, int value);
[[nodiscard]] int ToolkitOption(const Session& session, ToolkitOptionId option);

// Sets an option for a scope and puts the value it had back when the scope ends.
class ScopedToolkitOption {
 public:
  ScopedToolkitOption(Session& session, ToolkitOptionId option, int value);
  ~ScopedToolkitOption();
  ScopedToolkitOption(const ScopedToolkitOption&) = delete;
  ScopedToolkitOption& operator=(const ScopedToolkitOption&) = delete;

 private:
  Session& session_;
  ToolkitOptionId option_;
  int saved_;
};
// Slot 1 next field, 2 previous field, 3 and 4 extra next/previous, 9 insert toggle; 0 = none.
void SetNavigationKey(Session& session, int slot, int key);
int NavigationKey(const Session& session, int slot);

// ---- Field table of the top window ------------------------------------------------------
// Starts an empty table; the field firstField becomes current once it is defined.
void CreateFieldTable(Session& session, int count, int firstField);
// Each returns the new field's number (fields count from 1 in definition order).
int AddButton(Session& session, int column, int row, std::string label, int colour1, int colour2);
// The entry area follows the label, one cell after it when there is a label.
int AddEntry(Session& session, int column, int row, std::string label, int width, int flags,
             std::string allowed, std::string text);
int AddCheck(Session& session, int column, int row, std::string label, bool state);
int AddOption(Session& session, int column, int row, std::string label, bool state, int group = 1);
// A list box of one column `width` wide inside a frame whose corner is at the position;
// `highlighted` counts from 0.
int AddList(Session& session, int column, int row, int width, int rows,
            std::vector<std::string> items, int highlighted);
// Items flow left to right, then down; scrolling moves whole rows.
int AddMultiList(Session& session, int column, int row, int columnWidth, int columns, int rows,
                 std::vector<std::string> items, int highlighted);
// Lines are shown from the first; text between two "\b" marks is emphasised.
int AddBrowser(Session& session, int column, int row, int width, int rows,
               std::vector<std::string> lines);

int FieldCount(Session& session);
Field& FieldAt(Session& session, int field);
int CurrentField(Session& session);
void SetCurrentField(Session& session, int field);
std::string FieldText(Session& session, int field);  // the entry text as shown, padded
void SetFieldText(Session& session, int field, std::string_view text);
bool FieldState(Session& session, int field);
void SetFieldState(Session& session, int field, bool state);
int FieldChoice(Session& session, int field);  // highlighted item, from 0
void SetFieldChoice(Session& session, int field, int item);
void SetFieldItems(Session& session, int field, std::vector<std::string> items, int highlighted);
// Screen column of an entry field's entry area inside the window (window-relative).
int EntryAreaColumn(const Field& field);
// Lets an entry hold its whole width of text in fewer columns; the text scrolls so that the
// cursor stays in view.
void SetEntryShownWidth(Session& session, int field, int columns);
// Columns of the entry area, and the window column the cursor stands in.
int EntryShownWidth(const Field& field);
int EntryCursorColumn(const Field& field);
// Draws one field, or all of them, in their current look.
void DrawField(Session& session, int field);
void DrawFields(Session& session);

// What one step of the dialog did.
struct DialogEvent {
  int field = 0;         // current field after the step
  int action = 0;        // 1: the field was chosen (Enter, Space or click)
  int key = 0;           // the key read, 0 when the step read no key
  bool keyUsed = false;  // the field or the navigation slots used the key
  bool byMouse = false;  // the step handled a mouse press on a field
};
// Handles one waiting key or mouse press on the top window's fields and returns at once
// (field 0 and nothing done when the window has no fields and nothing waits). The press is
// the one in session.screen.mouse, as WaitMouseOrKey (or ReadMouse) stored it; RunDialog
// itself never reads the mouse before deciding, so a press is never lost between callers.
DialogEvent RunDialog(Session& session);
