// Moving about the block and typing into it.
#include "screen/keys.h"
#include "utilities/ram_editor.h"

namespace {

constexpr int kBytes = static_cast<int>(kRamBlockSize);
constexpr int kRowBytes = 16;

int Wrapped(int byte) {
  return (byte % kBytes + kBytes) % kBytes;
}

void Forward(RamEditor& e, int area) {
  if (area == kHexArea && e.nibble == 0) {
    e.nibble = 1;
    return;
  }
  e.nibble = 0;
  e.cursor = Wrapped(e.cursor + 1);
}

void Back(RamEditor& e, int area) {
  if (area == kHexArea && e.nibble == 1) {
    e.nibble = 0;
    return;
  }
  e.cursor = Wrapped(e.cursor - 1);
  e.nibble = area == kHexArea ? 1 : 0;
}

int DigitValue(int key) {
  if (key >= '0' && key <= '9') return key - '0';
  if (key >= 'A' && key <= 'F') return key - 'A' + 10;
  if (key >= 'a' && key <= 'f') return key - 'a' + 10;
  return -1;
}

}  // namespace

bool MoveEditorCursor(RamEditor& e, int area, int key) {
  int rowStart = e.cursor - e.cursor % kRowBytes;
  switch (key) {
    case kRight:
      Forward(e, area);
      return true;
    case kLeft:
    case kBackspace:
      Back(e, area);
      return true;
    case kDown:
      e.cursor = Wrapped(e.cursor + kRowBytes);
      return true;
    case kUp:
      e.cursor = Wrapped(e.cursor - kRowBytes);
      return true;
    case kEnter:
      e.cursor = Wrapped(rowStart + kRowBytes);
      e.nibble = 0;
      return true;
    case kHome:
      e.cursor = rowStart;
      e.nibble = 0;
      return true;
    case kEnd:
      e.cursor = rowStart + kRowBytes - 1;
      e.nibble = 0;
      return true;
    default:
      return false;
  }
}

bool TypeInEditor(RamEditor& e, int area, int key) {
  std::size_t at = static_cast<std::size_t>(e.cursor);
  if (area == kHexArea) {
    int digit = DigitValue(key);
    if (digit < 0) return false;
    int shift = e.nibble == 0 ? 4 : 0;
    int kept = e.data[at] & (e.nibble == 0 ? 0x0F : 0xF0);
    e.data[at] = static_cast<uint8_t>(kept | (digit << shift));
  } else {
    if (key < 32 || key >= 127) return false;
    e.data[at] = static_cast<uint8_t>(key);
  }
  e.typed[at] = true;
  e.modified = true;
  Forward(e, area);
  return true;
}
