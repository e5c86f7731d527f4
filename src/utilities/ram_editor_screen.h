// The editor's full screen: the cursor location line, headings, sixteen rows of address, hex
// and characters, and the button box. Positions are screen positions from 1.
#pragma once

#include "utilities/ram_editor.h"

struct Session;

void DrawEditorScreen(Session& session);
void DrawEditorBlock(Session& session, const RamEditor& editor);
void DrawEditorByte(Session& session, const RamEditor& editor, int byte);
void DrawCursorLocation(Session& session, const RamEditor& editor);
// The text cursor on the nibble or character under the editor's cursor.
void PlaceEditorCursor(Session& session, const RamEditor& editor, int area);

// The area, byte and nibble under a screen cell; area 0 when the cell is in neither area.
struct EditorHit {
  int area = 0;
  int byte = 0;
  int nibble = 0;
};
EditorHit EditorCellAt(int column, int row);

// Fields: 1 and 2 mark the areas (they draw nothing), 3 to 7 the buttons.
void AddEditorFields(Session& session);
