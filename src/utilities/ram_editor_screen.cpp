// Drawing the RAM editor and finding what is under the pointer.
#include "utilities/ram_editor_screen.h"

#include <string>

#include "screen/screen_draw.h"
#include "screen/toolkit.h"
#include "screen/window_stack.h"
#include "session/session.h"
#include "text/hex_text.h"
#include "text/text_helpers.h"

namespace {

// Paints the RAM editor at fixed screen positions and maps a screen cell back to the byte it
// shows. DrawEditorScreen opens the window, so it must run before the functions that print into
// it. DrawEditorBlock fills in addresses and bytes, while DrawEditorByte refreshes a single byte
// after a change. EditorCellAt reverses the layout used by DrawEditorByte and PlaceEditorCursor,
// so all three must keep the same columns and row arithmetic.
constexpr int kLocationColour = 23;
constexpr int kHeadingColour = 127;
constexpr int kChangedColour = 112;
constexpr int kFirstRow = 4;
constexpr int kRows = 16;
constexpr int kRowBytes = 16;
constexpr int kAddressColumn = 3;
constexpr int kHexColumn = 13;
constexpr int kCharacterColumn = 62;
constexpr int kLocationColumn = 23;
// The window's inside starts one cell right of and below its corner at (1, 1).
constexpr int kInsideColumn = 2;
constexpr int kInsideRow = 2;
constexpr int kButtonRow = 22;

struct ButtonPlace {
  const char* label;
  int column;  // inside the window
};
constexpr ButtonPlace kButtons[] = {
    {"< PgUp >", 7}, {"< PgDn >", 20}, {"< Jump... >", 33}, {"< Restore >", 49}, {"< Exit >", 65},
};

// The colour follows the typed flag, not a comparison of values, so a byte retyped with its old
// value still shows as changed.
int ByteColour(const Session& session, const RamEditor& e, int byte) {
  return e.typed[static_cast<std::size_t>(byte)] ? kChangedColour : session.screen.dialogColour;
}

char Shown(uint8_t b) {
  return b >= 32 && b <= 126 ? static_cast<char>(b) : '.';
}

}  // namespace

void DrawEditorScreen(Session& session) {
  OpenWindow(session, 1, 1, 80, 24, 0, session.screen.dialogColour, false);
  // Padding to 80 covers the window's whole top row, so this print has to follow OpenWindow. The
  // label fills columns 1 to 21, which leaves column 23 free for the address.
  ScreenPrint(session.cells, 1, 1, kLocationColour, PadRight("  Cursor at location:", 80));
  ScreenPrint(session.cells, 3, 3, kHeadingColour, "Address");
  ScreenPrint(session.cells, 30, 3, kHeadingColour, "Hexadecimal");
  ScreenPrint(session.cells, 67, 3, kHeadingColour, "ASCII");
  ScreenFrame(session.cells, 4, 21, 77, 23, 0, session.screen.dialogColour);
}

// Hex and character are redrawn together so they cannot disagree. Byte 37 lands on row 4 + 2 = 6,
// with its hex at column 13 + 15 = 28 and its character at column 62 + 5 = 67. The index is not
// checked here.
void DrawEditorByte(Session& session, const RamEditor& e, int byte) {
  int row = kFirstRow + byte / kRowBytes;
  int k = byte % kRowBytes;
  uint8_t value = e.data[static_cast<std::size_t>(byte)];
  int colour = ByteColour(session, e, byte);
  ScreenPrint(session.cells, kHexColumn + 3 * k, row, colour, ByteHex(value));
  ScreenPrint(session.cells, kCharacterColumn + k, row, colour, std::string(1, Shown(value)));
}

void DrawEditorBlock(Session& session, const RamEditor& e) {
  for (int r = 0; r < kRows; ++r) {
    uint32_t address = e.blockAddress + static_cast<uint32_t>(r * kRowBytes);
    ScreenPrint(session.cells, kAddressColumn, kFirstRow + r, session.screen.dialogColour,
                HexText(address, 8));
  }
  for (int b = 0; b < static_cast<int>(kRamBlockSize); ++b) DrawEditorByte(session, e, b);
}

void DrawCursorLocation(Session& session, const RamEditor& e) {
  uint32_t at = e.blockAddress + static_cast<uint32_t>(e.cursor);
  ScreenPrint(session.cells, kLocationColumn, 1, kLocationColour, HexText(at, 8));
}

void PlaceEditorCursor(Session& session, const RamEditor& e, int area) {
  int row = kFirstRow + e.cursor / kRowBytes;
  int k = e.cursor % kRowBytes;
  // An area other than the hex one is treated as the characters, where the nibble plays no part.
  // With cursor 18 and nibble 1 the hex column is 13 + 6 + 1 = 20 on row 5, passed on as (18, 3).
  int column = area == kHexArea ? kHexColumn + 3 * k + e.nibble : kCharacterColumn + k;
  PlaceCursor(session, column - kInsideColumn, row - kInsideRow);
  ShowCursor(session);
}

EditorHit EditorCellAt(int column, int row) {
  EditorHit hit;
  if (row < kFirstRow || row >= kFirstRow + kRows) return hit;
  int rowStart = (row - kFirstRow) * kRowBytes;
  int hexOffset = column - kHexColumn;
  // The limit of 47 leaves out the blank after the last byte. Column 18 on row 5 has offset 5,
  // giving byte 16 + 1 = 17 and the low nibble.
  if (hexOffset >= 0 && hexOffset < 3 * kRowBytes - 1) {
    // The blank between two bytes counts as the low nibble of the byte before it.
    hit = {kHexArea, rowStart + hexOffset / 3, hexOffset % 3 == 0 ? 0 : 1};
  } else if (column >= kCharacterColumn && column < kCharacterColumn + kRowBytes) {
    hit = {kCharacterArea, rowStart + column - kCharacterColumn, 0};
  }
  return hit;
}

void AddEditorFields(Session& session) {
  int colour = session.screen.dialogColour;
  // Fields are numbered in the order they are added, so the two area markers must come before the
  // buttons.
  CreateFieldTable(session, 0, kHexArea);
  AddButton(session, kHexColumn - kInsideColumn, kFirstRow - kInsideRow, "", colour, colour);
  AddButton(session, kCharacterColumn - kInsideColumn, kFirstRow - kInsideRow, "", colour, colour);
  for (const ButtonPlace& b : kButtons) {
    AddButton(session, b.column, kButtonRow - kInsideRow, b.label, colour, colour);
  }
  DrawFields(session);
}
