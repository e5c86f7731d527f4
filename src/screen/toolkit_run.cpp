// One step of a dialog: a waiting mouse press or key is applied to the top window's fields.
#include <algorithm>
#include <cctype>

#include "screen/keys.h"
#include "screen/screen_draw.h"
#include "screen/toolkit.h"
#include "session/session.h"

namespace {

constexpr double kPollSeconds = 0.02;

// Waits for the left button to come up (a key press also ends the wait, so a script or a
// stuck button cannot hold the dialog).
MouseState AwaitRelease(Session& session) {
  MouseState m = ReadMouse(session);
  while ((m.buttons & 1) && !session.console.KeyWaiting()) {
    // Shows what was drawn just before the wait, such as an inverted button, while the mouse
    // button is still down.
    session.console.Present(session.cells);
    session.console.WaitForInput(kPollSeconds, {});
    m = ReadMouse(session);
  }
  return m;
}

// The field's extent on the screen: first and last column, first and last row (1-based).
struct Extent {
  // All four edges belong to the field.
  int left, top, right, bottom;
};
// Field positions are relative to the origin of the top window, so the result holds only while
// that window stays on top and in place.
Extent ExtentOf(Session& session, const Field& f) {
  ScreenPosition o = WindowOrigin(session, ToolkitWindowCount(session));
  int left = o.column + f.column;
  int top = o.row + f.row;
  int width = 1;
  int height = 1;
  switch (f.kind) {
    case FieldKind::kButton:
      width = static_cast<int>(f.label.size());
      break;
    case FieldKind::kEntry:
      // Spans the label and the typing area: an area starting 10 columns after the field, with 20
      // shown, gives 30.
      width = EntryAreaColumn(f) - f.column + EntryShownWidth(f);
      break;
    case FieldKind::kCheck:
    case FieldKind::kOption:
      width = 4 + FormattedLength(f.label);
      break;
    case FieldKind::kList:
      // The list is measured with its frame, one cell on each side; a browser has none.
      width = f.width + 2;
      height = f.rows + 2;
      break;
    case FieldKind::kBrowser:
      width = f.width;
      height = f.rows;
      break;
  }
  // A field with an empty label still takes up one cell.
  return {left, top, left + std::max(width, 1) - 1, top + height - 1};
}

bool Contains(const Extent& e, ScreenPosition p) {
  return p.column >= e.left && p.column <= e.right && p.row >= e.top && p.row <= e.bottom;
}

// Fields are numbered from 1 and 0 means none. Where two overlap, the lower number wins.
int FieldUnderPointer(Session& session) {
  ScreenPosition p = PointerCell(session);
  for (int n = 1; n <= FieldCount(session); ++n)
    if (Contains(ExtentOf(session, FieldAt(session, n)), p)) return n;
  return 0;
}

void MoveField(Session& session, int step) {
  int count = FieldCount(session);
  if (count == 0) return;
  // Wraps at both ends: with 5 fields, a step of 1 from field 5 gives (5 - 1 + 1 + 5) % 5 + 1 = 1.
  int next = (CurrentField(session) - 1 + step + count) % count + 1;
  SetCurrentField(session, next);
}

// Press on a field: the field becomes current; buttons, boxes, options and list items are
// chosen when the button comes up on them.
void HandlePress(Session& session, DialogEvent& ev) {
  int n = FieldUnderPointer(session);
  if (n == 0) return;
  ev.byMouse = true;
  if (n != CurrentField(session)) SetCurrentField(session, n);
  Field& f = FieldAt(session, n);
  Extent e = ExtentOf(session, f);
  ScreenPosition p = PointerCell(session);
  if (f.kind == FieldKind::kEntry) {
    int area = e.left + EntryAreaColumn(f) - f.column;
    // Turns the pressed column into a text position: scrolled by 5 and pressed 3 columns into the
    // area gives 8. A press on the label gives a smaller value, which the clamp stops at 0.
    f.cursor = std::clamp(f.scroll + p.column - area, 0, std::max(f.width - 1, 0));
    // Once the cursor is placed by hand, the next typed character edits the text instead of
    // replacing it.
    f.fresh = false;
    DrawField(session, n);
    AwaitRelease(session);
    return;
  }
  if (f.kind == FieldKind::kList) {
    int row = p.row - e.top - 1;
    int column = p.column - e.left - 1;
    bool onItem = row >= 0 && row < f.rows && column >= 0 && column < f.width;
    // Items fill the rows from left to right: first shown 6, 3 columns of width 10, row 2 and
    // column 14 give 6 + 2 * 3 + 14 / 10 = 13.
    int index = f.firstShown + row * f.columns + (onItem ? column / f.columnWidth : 0);
    if (!onItem || index >= static_cast<int>(f.items.size())) {
      AwaitRelease(session);  // a press on the frame or below the items chooses nothing
      return;
    }
    // The highlight moves on the press; the release below decides whether the choice is also
    // reported as an action.
    SetFieldChoice(session, n, index);
  }
  bool feedback = f.kind == FieldKind::kButton;
  if (feedback) ScreenInvert(session.cells, e.left, e.top, e.right, e.bottom);
  MouseState released = AwaitRelease(session);
  // Drawing the button again removes the inversion, wherever the release happened.
  if (feedback) DrawField(session, n);
  ScreenPosition r{released.x / 8 + 1, released.y / 8 + 1};
  // No action follows if a key ended the wait, if the button came up outside the field, or for a
  // browser, which a press merely makes current.
  if ((released.buttons & 1) || !Contains(e, r) || f.kind == FieldKind::kBrowser) return;
  if (f.kind == FieldKind::kCheck) SetFieldState(session, n, !f.state);
  // An option is only ever switched on here, while a check box toggles.
  if (f.kind == FieldKind::kOption) SetFieldState(session, n, true);
  ev.action = 1;
}

// Two bits of the flags select the case: 0x20 alone gives upper, 0x40 alone lower; both or neither
// leave the character as typed. Flags of 0x25 mask to 0x20, so upper case.
char CaseOf(int flags, char c) {
  if ((flags & 0x60) == 0x20) return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if ((flags & 0x60) == 0x40) return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return c;
}

// An empty set allows every character.
bool Allowed(const Field& f, char c) {
  return f.allowed.empty() || f.allowed.find(c) != std::string::npos;
}

// Typing and editing keys of an entry field; true when the key was used.
bool EditEntry(Session& session, Field& f, int key) {
  // Highest cursor position. The edits below keep the text padded with blanks to the field's width
  // and the cursor between 0 and this value.
  int last = std::max(f.width - 1, 0);
  if (key >= 32 && key < 256) {
    char c = static_cast<char>(key);
    // A refused character still counts as used, so the caller does not get it back as a free key.
    if (!Allowed(f, c) || f.width == 0) return true;
    c = CaseOf(f.flags, c);
    // The first character typed into a fresh field replaces the old text.
    if (f.fresh) {
      f.text.assign(static_cast<size_t>(f.width), ' ');
      f.cursor = 0;
    }
    if (session.screen.toolkit.insertMode) {
      if (f.text.back() != ' ') return true;  // full: nothing falls off the end
      f.text.insert(static_cast<size_t>(f.cursor), 1, c);
      // Cuts the blank pushed past the end: "AB  " with x inserted at position 1 becomes "AxB  "
      // and then "AxB ".
      f.text.resize(static_cast<size_t>(f.width));
    } else {
      f.text[static_cast<size_t>(f.cursor)] = c;
    }
    f.cursor = std::min(f.cursor + 1, last);
  } else if (key == kBackspace) {
    if (f.cursor > 0) {
      f.text.erase(static_cast<size_t>(f.cursor - 1), 1);
      // The erase shortens the text by one, so a blank is added at the end to restore the width.
      f.text.resize(static_cast<size_t>(f.width), ' ');
      --f.cursor;
    }
  } else if (key == kDelete) {
    f.text.erase(static_cast<size_t>(f.cursor), 1);
    f.text.resize(static_cast<size_t>(f.width), ' ');
  } else if (key == kLeft) {
    f.cursor = std::max(f.cursor - 1, 0);
  } else if (key == kRight) {
    f.cursor = std::min(f.cursor + 1, last);
  } else if (key == kHome) {
    f.cursor = 0;
  } else if (key == kEnd) {
    size_t end = f.text.find_last_not_of(' ');
    // Goes just behind the last character that is not blank: "AB  " gives 2, while a full text of
    // width 4 is held at 3.
    f.cursor = end == std::string::npos ? 0 : std::min(static_cast<int>(end) + 1, last);
  } else {
    return false;
  }
  f.fresh = false;
  return true;
}

// Highlight movement of lists and scrolling of browsers; true when the key was used.
bool MoveInList(Session& session, int n, Field& f, int key) {
  if (f.kind == FieldKind::kBrowser) {
    int count = static_cast<int>(f.items.size());
    // The furthest scroll position that still fills the window: 20 lines in 8 rows give 12. It is
    // 0 when everything fits.
    int lastFirst = std::max(count - f.rows, 0);
    int first = f.firstShown;
    if (key == kUp)
      first -= 1;
    else if (key == kDown)
      first += 1;
    else if (key == kPgUp)
      first -= f.rows;
    else if (key == kPgDn)
      first += f.rows;
    else if (key == kHome || key == kCtrlHome)
      first = 0;
    else if (key == kEnd || key == kCtrlEnd)
      first = lastFirst;
    else
      return false;
    f.firstShown = std::clamp(first, 0, lastFirst);
    DrawField(session, n);
    return true;
  }
  int index = f.highlighted;
  int count = static_cast<int>(f.items.size());
  if (key == kUp)
    index -= f.columns;
  else if (key == kDown)
    index += f.columns;
  else if (key == kLeft && f.columns > 1)
    index -= 1;
  else if (key == kRight && f.columns > 1)
    index += 1;
  else if (key == kPgUp)
    index -= f.rows * f.columns;
  else if (key == kPgDn)
    index += f.rows * f.columns;
  else if (key == kHome)
    index = 0;
  else if (key == kEnd)
    index = count - 1;
  else
    return false;
  // An arrow that would leave the list does not move, while a page key goes to the first or last
  // item. With 10 items in 3 columns, Down from index 8 reaches 11 and stays at 8; PgDn ends at 9.
  if (index < 0) index = key == kUp || key == kLeft ? f.highlighted : 0;
  if (index >= count) index = key == kDown || key == kRight ? f.highlighted : count - 1;
  SetFieldChoice(session, n, index);
  return true;
}

// Navigation keys are tested before the field sees the key, so a key assigned there cannot be
// typed or used in a field.
void HandleKey(Session& session, DialogEvent& ev, int key) {
  ev.key = key;
  const auto& nav = session.screen.toolkit.navigationKeys;
  ev.keyUsed = true;
  // The test for 0 keeps a zero key from matching a table entry that holds 0.
  if (key != 0 && (key == nav[1] || key == nav[3])) return MoveField(session, 1);
  if (key != 0 && (key == nav[2] || key == nav[4])) return MoveField(session, -1);
  if (key != 0 && key == nav[9]) {
    // The mode is kept in the toolkit state, so it applies to all entry fields.
    session.screen.toolkit.insertMode = !session.screen.toolkit.insertMode;
    return;
  }
  // From here on, keyUsed is set only for editing and list movement. Enter and Space that trigger
  // a field are told by action and leave it false.
  ev.keyUsed = false;
  int n = CurrentField(session);
  if (n == 0) return;
  Field& f = FieldAt(session, n);
  switch (f.kind) {
    case FieldKind::kEntry:
      if (key == kEnter) {
        ev.action = 1;
      } else if (EditEntry(session, f, key)) {
        ev.keyUsed = true;
        DrawField(session, n);
      }
      break;
    case FieldKind::kButton:
      if (key == kEnter || key == kSpace) ev.action = 1;
      break;
    case FieldKind::kCheck:
      if (key == kSpace) SetFieldState(session, n, !f.state);
      if (key == kEnter || key == kSpace) ev.action = 1;
      break;
    case FieldKind::kOption:
      if (key == kSpace) SetFieldState(session, n, true);
      if (key == kEnter || key == kSpace) ev.action = 1;
      break;
    case FieldKind::kList:
    case FieldKind::kBrowser:
      if (key == kEnter || key == kSpace)
        ev.action = 1;
      else
        ev.keyUsed = MoveInList(session, n, f, key);
      break;
  }
}

}  // namespace

DialogEvent RunDialog(Session& session) {
  DialogEvent ev;
  if (session.screen.toolkit.windows.empty()) return ev;
  // A press away from every field leaves a waiting key its turn.
  bool press = (session.screen.mouse.buttons & 1) != 0;
  // A press takes precedence over a waiting key when it hits a field; the key then stays queued
  // for the next step.
  if (press && (FieldUnderPointer(session) != 0 || !session.console.KeyWaiting())) {
    HandlePress(session, ev);
  } else if (session.console.KeyWaiting()) {
    HandleKey(session, ev, session.console.ReadKey());
  }
  // Read after the press or key was handled, so the event names the field that is current now.
  ev.field = CurrentField(session);
  if (ev.field) {
    const Field& f = FieldAt(session, ev.field);
    if (f.kind == FieldKind::kEntry) PlaceCursor(session, EntryCursorColumn(f), f.row);
  }
  return ev;
}
