// View/Edit RAM: the programmer's RAM block by block as hexadecimal and characters, edited in
// either column and written back before a changed block is left.
#pragma once

#include <array>
#include <cstdint>

#include "utilities/ram_block_stream.h"

struct Session;

// The two editing areas are fields 1 and 2 of the editor; fields 3 to 7 are its buttons.
inline constexpr int kHexArea = 1;
inline constexpr int kCharacterArea = 2;

struct RamEditor {
  uint32_t blockAddress = 0;  // a multiple of the block size
  RamBlock data{};
  RamBlock saved{};                         // the block as last read or written
  std::array<bool, kRamBlockSize> typed{};  // shown in the changed colour
  bool modified = false;
  int cursor = 0;           // byte in the block
  int nibble = 0;           // in the hexadecimal area: 0 high, 1 low
  bool ramChanged = false;  // a block went to the programmer (or was sent and failed)
};

struct EditorResult {
  int status = 0;  // 0 or the programmer error that ended the editor
  bool ramChanged = false;
};

EditorResult ViewEditRam(Session& session);

// Cursor keys of an area (arrows, Backspace, Enter, Home, End); false for any other key.
bool MoveEditorCursor(RamEditor& editor, int area, int key);
// A hexadecimal digit in the hexadecimal area or a character 32 to 126 in the character area
// replaces the nibble or byte under the cursor and moves on; false for any other key.
bool TypeInEditor(RamEditor& editor, int area, int key);
// The block holding newAddress, writing a changed block first. A failed write keeps the block
// and its changes; a failed read keeps the block shown. The cursor goes to newAddress within
// its block unless the move failed.
void GoToBlock(Session& session, RamEditor& editor, uint32_t newAddress);
