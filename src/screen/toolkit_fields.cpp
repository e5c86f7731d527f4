// Dialog fields of the top window: definition, drawing and access by number.
#include <algorithm>

#include "screen/screen_draw.h"
#include "screen/toolkit.h"
#include "session/session.h"

namespace {

// Builds, changes and draws the numbered fields in the top window's table. The adding functions
// fill a Field and hand it to AddField, which appends it and redraws the table; the setters change
// a field and then call DrawField, which picks the drawing routine by kind. Field numbers refer to
// whichever window is on top at the time of the call, so opening or closing a window changes what
// they mean. CreateFieldTable comes before the fields are added, because it replaces the whole
// table.
FieldTable& Table(Session& session) {
  return TopWindow(session).table;
}

// The window test comes first because Table needs a top window. Number 0 is not valid, which lets
// it stand for no current field.
bool Valid(Session& session, int field) {
  if (session.screen.toolkit.windows.empty()) return false;
  return field >= 1 && field <= static_cast<int>(Table(session).fields.size());
}

// Cuts or fills with blanks to exactly the width; a negative width counts as 0 and gives an empty
// string.
std::string Padded(std::string_view text, int width) {
  std::string out(text.substr(0, static_cast<size_t>(std::max(width, 0))));
  out.resize(static_cast<size_t>(std::max(width, 0)), ' ');
  return out;
}

// Needs an open window, as it takes the table without testing for one.
int AddField(Session& session, Field field) {
  FieldTable& table = Table(session);
  table.fields.push_back(std::move(field));
  int number = static_cast<int>(table.fields.size());
  // The first field added is current until the wanted one arrives: with firstField 3, field 1 is
  // current at first and field 3 takes over when it is added. All fields are redrawn so that the
  // earlier one loses its highlight.
  if (number == table.firstField || table.current == 0) table.current = number;
  DrawFields(session);
  return number;
}

int ListBaseColour(Session& session) {
  int option3 = ToolkitOption(session, ToolkitOptionId::kListColour);
  return option3 ? option3 : TopWindow(session).colour;
}

void DrawButton(Session& session, const Field& f, bool current) {
  const std::string& label = f.label;
  int outer = current ? InvertedColour(f.colour2) : f.colour2;
  // The text keeps its own foreground on the inverted background. With colour1 0x1E and colour2
  // 0x1F, a current button has brackets in 0xF1 and text in 0xFE.
  int inner = current ? ((InvertedColour(f.colour2) & 0xF0) | (f.colour1 & 0x0F)) : f.colour1;
  // The length test has to come first, since front and back are undefined on an empty string.
  // Labels without both brackets are drawn in the inner colour alone.
  bool bracketed = label.size() >= 2 && label.front() == '<' && label.back() == '>';
  if (!bracketed) {
    WindowPrint(session, f.column, f.row, inner, label);
    return;
  }
  WindowPrint(session, f.column, f.row, outer, label.substr(0, 1));
  WindowPrint(session, f.column + 1, f.row, inner, label.substr(1, label.size() - 2));
  WindowPrint(session, f.column + static_cast<int>(label.size()) - 1, f.row, outer,
              label.substr(label.size() - 1));
}

void DrawEntry(Session& session, const Field& f) {
  const ToolkitWindow& w = TopWindow(session);
  if (!f.label.empty()) WindowFormattedPrint(session, f.column, f.row, w.textColour, f.label);
  const int shown = EntryShownWidth(f);
  const std::string_view text(f.text);
  WindowPrint(session, EntryAreaColumn(f), f.row, w.entryColour,
              Padded(text.substr(std::min(static_cast<size_t>(f.scroll), text.size())), shown));
}

// Scrolls a narrow entry area just far enough to show the cursor.
void KeepCursorShown(Field& f) {
  // With a width of 20, 8 columns shown and the cursor moved to 10, the scroll goes from 0 to 3
  // and cells 3 to 10 are in view. The final clamp stops at 12, where the last cell of the text is
  // in the last column.
  const int shown = EntryShownWidth(f);
  if (f.cursor < f.scroll) f.scroll = f.cursor;
  if (f.cursor >= f.scroll + shown) f.scroll = f.cursor - shown + 1;
  f.scroll = std::clamp(f.scroll, 0, std::max(f.width - shown, 0));
}

void DrawMarked(Session& session, const Field& f, bool current) {
  const ToolkitWindow& w = TopWindow(session);
  // Options 54 and 55 bracket option marks, 56 and 57 check boxes (when set).
  bool check = f.kind == FieldKind::kCheck;
  auto bracket = [&](ToolkitOptionId option, char fallback) {
    // Values from 1 to 255 are taken as the bracket character; anything else, such as 0, falls
    // back to the usual one.
    int value = ToolkitOption(session, option);
    return static_cast<char>(value > 0 && value < 256 ? value : fallback);
  };
  std::string mark;
  mark += check ? bracket(ToolkitOptionId::kCheckMarkLeft, '[')
                : bracket(ToolkitOptionId::kOptionMarkLeft, '(');
  mark += f.state ? (check ? 'X' : '\x07') : ' ';
  mark += check ? bracket(ToolkitOptionId::kCheckMarkRight, ']')
                : bracket(ToolkitOptionId::kOptionMarkRight, ')');
  mark += ' ';
  int colour = current ? InvertedColour(w.textColour) : w.textColour;
  // Just the label shows that the field is current; the mark keeps the text colour. Bracket,
  // state, bracket and blank take four cells, hence the label's offset of 4.
  WindowPrint(session, f.column, f.row, w.textColour, mark);
  WindowFormattedPrint(session, f.column + 4, f.row, colour, f.label);
}

// Lists sit in a single-line frame whose top-left corner is the field position.
void DrawList(Session& session, const Field& f, bool current) {
  int base = ListBaseColour(session);
  // ScreenFrame takes screen positions while WindowPrint takes window-relative ones, so the frame
  // alone needs the window's origin added.
  ScreenPosition o = WindowOrigin(session, ToolkitWindowCount(session));
  int left = o.column + f.column;
  int top = o.row + f.row;
  ScreenFrame(session.cells, left, top, left + f.width + 1, top + f.rows + 1, 1, base);
  int count = static_cast<int>(f.items.size());
  for (int r = 0; r < f.rows; ++r) {
    for (int c = 0; c < f.columns; ++c) {
      // Items run across a row before going down: with firstShown 6 and 3 columns, row 1 and
      // column 2 show item 11. Places past the last item are printed blank, which clears what an
      // earlier, longer list left there.
      int index = f.firstShown + r * f.columns + c;
      std::string text = index < count ? f.items[index] : "";
      int colour = base;
      // The test against count keeps an empty list, whose highlighted item is 0, from showing a
      // highlighted blank. With base 0x71 the highlight is 0x17 in the current field and 0x7F
      // otherwise.
      if (index == f.highlighted && index < count)
        colour = current ? InvertedColour(base) : ((base & 0xF0) | 0x0F);
      WindowPrint(session, f.column + 1 + c * f.columnWidth, f.row + 1 + r, colour,
                  Padded(text, f.columnWidth));
    }
  }
}

void DrawBrowser(Session& session, const Field& f) {
  int base = TopWindow(session).colour;
  int bright = (base & 0xF0) | 0x0F;
  for (int r = 0; r < f.rows; ++r) {
    int index = f.firstShown + r;
    std::string line = index < static_cast<int>(f.items.size()) ? f.items[index] : "";
    // The row is blanked first because the line below is written one character at a time and may
    // be shorter than the one it replaces.
    WindowPrint(session, f.column, f.row + r, base, std::string(f.width, ' '));
    // Emphasis starts off again on each line, so an unclosed mark does not run on into the next
    // one.
    bool emphasised = false;
    int col = f.column;
    for (size_t i = 0; i < line.size() && col < f.column + f.width; ++i) {
      // Marks are skipped without moving col, so they take none of the width.
      if (line[i] == '\\' && i + 1 < line.size() && line[i + 1] == 'b') {
        emphasised = !emphasised;
        ++i;
        continue;
      }
      WindowPrint(session, col++, f.row + r, emphasised ? bright : base, line.substr(i, 1));
    }
  }
}

// A field of the kind at its place in the window, the rest left to the caller.
Field PlacedField(FieldKind kind, int column, int row, std::string label = {}) {
  Field f;
  f.kind = kind;
  f.column = column;
  f.row = row;
  f.label = std::move(label);
  return f;
}

}  // namespace

void CreateFieldTable(Session& session, int /*count*/, int firstField) {
  if (session.screen.toolkit.windows.empty()) return;
  FieldTable& table = Table(session);
  // Drops the fields defined before and leaves no field current until one is added.
  table = FieldTable{};
  table.firstField = firstField;
}

int AddButton(Session& session, int column, int row, std::string label, int colour1, int colour2) {
  Field f = PlacedField(FieldKind::kButton, column, row, std::move(label));
  f.colour1 = colour1;
  f.colour2 = colour2;
  return AddField(session, std::move(f));
}

int AddEntry(Session& session, int column, int row, std::string label, int width, int flags,
             std::string allowed, std::string text) {
  Field f = PlacedField(FieldKind::kEntry, column, row, std::move(label));
  f.width = width;
  f.flags = flags;
  f.allowed = std::move(allowed);
  // The stored text is exactly as wide as the entry, blanks included, and FieldText returns it in
  // that form.
  f.text = Padded(text, width);
  return AddField(session, std::move(f));
}

int AddCheck(Session& session, int column, int row, std::string label, bool state) {
  Field f = PlacedField(FieldKind::kCheck, column, row, std::move(label));
  f.state = state;
  return AddField(session, std::move(f));
}

int AddOption(Session& session, int column, int row, std::string label, bool state, int group) {
  Field f = PlacedField(FieldKind::kOption, column, row, std::move(label));
  f.state = state;
  f.group = group;
  return AddField(session, std::move(f));
}

int AddList(Session& session, int column, int row, int width, int rows,
            std::vector<std::string> items, int highlighted) {
  return AddMultiList(session, column, row, width, 1, rows, std::move(items), highlighted);
}

int AddMultiList(Session& session, int column, int row, int columnWidth, int columns, int rows,
                 std::vector<std::string> items, int highlighted) {
  Field f = PlacedField(FieldKind::kList, column, row);
  f.columnWidth = columnWidth;
  // At least one column is kept because SetFieldChoice divides by this number.
  f.columns = std::max(columns, 1);
  f.width = columnWidth * f.columns;
  f.rows = std::max(rows, 1);
  f.items = std::move(items);
  // The list is added before its highlight is set, because SetFieldChoice works on a field by
  // number; it also limits the item, scrolls to it and draws the list again.
  AddField(session, std::move(f));
  int number = FieldCount(session);
  SetFieldChoice(session, number, highlighted);
  return number;
}

int AddBrowser(Session& session, int column, int row, int width, int rows,
               std::vector<std::string> lines) {
  Field f = PlacedField(FieldKind::kBrowser, column, row);
  f.width = width;
  f.rows = std::max(rows, 1);
  f.items = std::move(lines);
  return AddField(session, std::move(f));
}

int FieldCount(Session& session) {
  if (session.screen.toolkit.windows.empty()) return 0;
  return static_cast<int>(Table(session).fields.size());
}

// Makes no check: a window must be open and the number must lie between 1 and FieldCount. The
// callers here test with Valid or count within that range.
Field& FieldAt(Session& session, int field) {
  return Table(session).fields[field - 1];
}

int CurrentField(Session& session) {
  if (session.screen.toolkit.windows.empty()) return 0;
  return Table(session).current;
}

void SetCurrentField(Session& session, int field) {
  if (!Valid(session, field)) return;
  FieldTable& table = Table(session);
  int old = table.current;
  // Set before drawing, because DrawField compares with it: the old field then gets its normal
  // look and the new one the current look.
  table.current = field;
  Field& f = FieldAt(session, field);
  if (f.kind == FieldKind::kEntry) {
    // Selecting an entry puts its cursor back at the start, even when that entry was already
    // current.
    f.cursor = 0;
    f.fresh = true;
  }
  if (Valid(session, old)) DrawField(session, old);
  DrawField(session, field);
}

std::string FieldText(Session& session, int field) {
  return Valid(session, field) ? FieldAt(session, field).text : std::string();
}

void SetFieldText(Session& session, int field, std::string_view text) {
  if (!Valid(session, field)) return;
  Field& f = FieldAt(session, field);
  f.text = Padded(text, f.width);
  // A cursor past the last cell is pulled back to it; with a width of 0 it stays at 0.
  f.cursor = std::min(f.cursor, std::max(f.width - 1, 0));
  DrawField(session, field);
}

bool FieldState(Session& session, int field) {
  return Valid(session, field) && FieldAt(session, field).state;
}

void SetFieldState(Session& session, int field, bool state) {
  if (!Valid(session, field)) return;
  Field& f = FieldAt(session, field);
  f.state = state;
  // Turning an option on turns off the others of its group. Turning one off changes no other, so a
  // group can end up with none set.
  if (f.kind == FieldKind::kOption && state) {
    for (int n = 1; n <= FieldCount(session); ++n) {
      Field& other = FieldAt(session, n);
      if (n != field && other.kind == FieldKind::kOption && other.group == f.group && other.state) {
        other.state = false;
        DrawField(session, n);
      }
    }
  }
  DrawField(session, field);
}

int FieldChoice(Session& session, int field) {
  return Valid(session, field) ? FieldAt(session, field).highlighted : 0;
}

// Scrolls by whole rows and no further than needed. With 20 items in 3 columns and 4 rows shown,
// going from the top to item 17 (row 5) makes row 2 the first one, so firstShown becomes 6.
void SetFieldChoice(Session& session, int field, int item) {
  if (!Valid(session, field)) return;
  Field& f = FieldAt(session, field);
  int count = static_cast<int>(f.items.size());
  // Out-of-range items go to the nearest end, and an empty list gives 0.
  f.highlighted = std::clamp(item, 0, std::max(count - 1, 0));
  int perPage = f.rows * f.columns;
  int rowOf = f.highlighted / f.columns;
  int firstRow = f.firstShown / f.columns;
  if (rowOf < firstRow) firstRow = rowOf;
  if (rowOf >= firstRow + f.rows) firstRow = rowOf - f.rows + 1;
  // The division rounds up so that a partly filled last row counts: 20 items in 3 columns are 7
  // rows, and with 4 shown the first row can be at most 3.
  int lastFirstRow = std::max((count + f.columns - 1) / f.columns - f.rows, 0);
  (void)perPage;
  f.firstShown = std::clamp(firstRow, 0, lastFirstRow) * f.columns;
  DrawField(session, field);
}

void SetFieldItems(Session& session, int field, std::vector<std::string> items, int highlighted) {
  if (!Valid(session, field)) return;
  Field& f = FieldAt(session, field);
  f.items = std::move(items);
  // Reset first, so that the old list's scroll position does not carry over; SetFieldChoice then
  // scrolls to the new item and draws.
  f.firstShown = 0;
  SetFieldChoice(session, field, highlighted);
}

int EntryAreaColumn(const Field& field) {
  if (field.label.empty()) return field.column;
  // The label is measured without its colour codes: "Name:" at column 2 puts the entry area at
  // column 8.
  return field.column + FormattedLength(field.label) + 1;
}

void SetEntryShownWidth(Session& session, int field, int columns) {
  if (!Valid(session, field)) return;
  Field& f = FieldAt(session, field);
  f.shown = columns;
  // Scrolling starts over here, and DrawField then moves it as far as the cursor needs.
  f.scroll = 0;
  DrawField(session, field);
}

int EntryShownWidth(const Field& field) {
  // A shown width counts just when it is above 0 and narrower than the entry; otherwise the full
  // width is used.
  return field.shown > 0 && field.shown < field.width ? field.shown : field.width;
}

// Relies on the scroll having been adjusted to the cursor, as DrawField does before calling it.
int EntryCursorColumn(const Field& field) {
  return EntryAreaColumn(field) + field.cursor - field.scroll;
}

void DrawField(Session& session, int field) {
  if (!Valid(session, field)) return;
  Field& f = FieldAt(session, field);
  bool current = Table(session).current == field;
  // Has to come before the drawing, because both the visible text and the cursor column depend on
  // the scroll.
  if (f.kind == FieldKind::kEntry) KeepCursorShown(f);
  switch (f.kind) {
    case FieldKind::kButton:
      DrawButton(session, f, current);
      break;
    case FieldKind::kEntry:
      DrawEntry(session, f);
      // Limited to the current field, so that redrawing another entry does not take the cursor
      // away from it.
      if (current) PlaceCursor(session, EntryCursorColumn(f), f.row);
      break;
    case FieldKind::kCheck:
    case FieldKind::kOption:
      DrawMarked(session, f, current);
      break;
    case FieldKind::kList:
      DrawList(session, f, current);
      break;
    case FieldKind::kBrowser:
      DrawBrowser(session, f);
      break;
  }
}

void DrawFields(Session& session) {
  for (int n = 1; n <= FieldCount(session); ++n) DrawField(session, n);
}
