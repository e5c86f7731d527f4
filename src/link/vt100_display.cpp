// The VT100 display's byte intake: text, control characters and escape sequences.
#include "link/vt100_display.h"

#include <array>

#include "link/vt100_actions.h"

namespace {

constexpr uint8_t kBel = 7;
constexpr uint8_t kBs = 8;
constexpr uint8_t kHt = 9;
constexpr uint8_t kLf = 10;
constexpr uint8_t kVt = 11;
constexpr uint8_t kFf = 12;
constexpr uint8_t kCr = 13;
constexpr uint8_t kSo = 14;
constexpr uint8_t kSi = 15;
constexpr uint8_t kEsc = 27;
constexpr int kBellsKept = 8;  // more pending rings than this sound like this many

// Special graphics: the CP437 character shown for each received 0x5F..0x7E.
constexpr uint8_t kGraphicsFirst = 0x5F;
constexpr uint8_t kGraphicsLast = 0x7E;
constexpr std::array<uint8_t, kGraphicsLast - kGraphicsFirst + 1> kSpecialGraphics{
    // 5F    60    61    62    63    64    65    66    67    68    69    6A    6B    6C    6D    6E
    0x20,
    0x04,
    0xB1,
    0x09,
    0x0C,
    0x0D,
    0x0A,
    0xF8,
    0xF1,
    0xFC,
    0x0B,
    0xD9,
    0xBF,
    0xDA,
    0xC0,
    0xC5,
    // 6F    70    71    72    73    74    75    76    77    78    79    7A    7B    7C    7D    7E
    0xC4,
    0xC4,
    0xC4,
    0x2D,
    0x5F,
    0xC3,
    0xB4,
    0xC1,
    0xC2,
    0xB3,
    0xF3,
    0xF2,
    0xE3,
    0x91,
    0x9C,
    0xFA,
};

uint8_t Translate(const VtState& vt, uint8_t byte) {
  const VtCursor& c = vt.cursor;
  if (!c.graphics[static_cast<size_t>(c.activeSet)] || byte < kGraphicsFirst ||
      byte > kGraphicsLast) {
    return byte;
  }
  return kSpecialGraphics[byte - kGraphicsFirst];
}

void HorizontalTab(VtState& vt) {
  VtCursor& c = vt.cursor;
  int column = c.column + 1;
  while (column < kVtColumns - 1 && !vt.tabStops[static_cast<size_t>(column)]) ++column;
  c.column = column < kVtColumns ? column : kVtColumns - 1;
}

void Control(VtState& vt, CellScreen& screen, uint8_t byte) {
  VtCursor& c = vt.cursor;
  switch (byte) {
    case kBel:
      if (vt.bellsPending < kBellsKept) ++vt.bellsPending;
      break;
    case kBs:
      if (c.column > 0) --c.column;
      break;
    case kHt:
      HorizontalTab(vt);
      break;
    case kLf:
    case kVt:
    case kFf:
      VtIndex(vt, screen);
      if (vt.newlineMode) c.column = 0;
      break;
    case kCr:
      c.column = 0;
      break;
    case kSo:
      c.activeSet = 1;
      break;
    case kSi:
      c.activeSet = 0;
      break;
    case kEsc:
      vt.parse = VtParse::kEscape;
      break;
    default:
      break;  // XON, XOFF and the rest mean nothing here
  }
}

void StartControlSequence(VtState& vt) {
  vt.parse = VtParse::kCsiStart;
  vt.privateMode = false;
  vt.parameterCount = 1;
  vt.parameters.fill(0);
}

void Escape(VtState& vt, CellScreen& screen, uint8_t byte) {
  VtCursor& c = vt.cursor;
  vt.parse = VtParse::kGround;
  switch (byte) {
    case '#':
      vt.parse = VtParse::kHash;
      break;
    case '(':
      vt.parse = VtParse::kDesignateG0;
      break;
    case ')':
      vt.parse = VtParse::kDesignateG1;
      break;
    case '7':
      vt.saved = c;
      break;
    case '8':
      c = vt.saved;
      VtApplyOriginMode(vt);
      break;
    case '=':
      vt.keypadMode = true;
      break;
    case '>':
      vt.keypadMode = false;
      break;
    case 'D':
      VtIndex(vt, screen);
      break;
    case 'E':
      c.column = 0;
      VtIndex(vt, screen);
      break;
    case 'H':
      vt.tabStops[static_cast<size_t>(c.column)] = true;
      break;
    case 'M':
      VtReverseIndex(vt, screen);
      break;
    case 'N':
    case 'O':
      vt.parse = VtParse::kUntranslated;
      break;
    case '[':
      StartControlSequence(vt);
      break;
    default:
      break;  // "Z" and "c" included: this terminal never answers
  }
}

void Parameter(VtState& vt, uint8_t byte) {
  if (byte == ';') {
    if (vt.parameterCount <= kVtMaxParameters) ++vt.parameterCount;
    return;
  }
  if (vt.parameterCount > kVtMaxParameters) return;
  int& value = vt.parameters[static_cast<size_t>(vt.parameterCount - 1)];
  value = value * 10 + (byte - '0');
  if (value > kVtParameterLimit) value = kVtParameterLimit;
}

bool IsParameterByte(uint8_t byte) {
  return (byte >= '0' && byte <= '9') || byte == ';';
}

}  // namespace

void VtInit(VtState& vt, CellScreen& screen, bool monochrome, bool cga) {
  vt = VtState{};
  vt.normalAttr = monochrome ? kVtNormalMonochrome : kVtNormalColour;
  vt.reverseAttr = kVtReverse;
  vt.cga = cga && !monochrome;
  vt.cursor.attr = vt.normalAttr;
  vt.saved = vt.cursor;
  for (int column = 8; column < kVtColumns; column += 8) {
    vt.tabStops[static_cast<size_t>(column)] = true;
  }
  for (int row = 1; row <= kVtRows; ++row) {
    for (int column = 1; column <= kVtColumns; ++column) {
      screen.At(column, row) = Cell{' ', vt.normalAttr};
    }
  }
  screen.cursorVisible = true;
  VtShowCursor(vt, screen);
}

void VtPut(VtState& vt, CellScreen& screen, uint8_t byte) {
  switch (vt.parse) {
    case VtParse::kGround:
      if (byte < 0x20) {
        Control(vt, screen, byte);
      } else {
        VtWriteCharacter(vt, screen, Translate(vt, byte));
      }
      break;
    case VtParse::kEscape:
      Escape(vt, screen, byte);
      break;
    case VtParse::kHash:
      vt.parse = VtParse::kGround;
      break;
    case VtParse::kDesignateG0:
    case VtParse::kDesignateG1:
      vt.cursor.graphics[vt.parse == VtParse::kDesignateG0 ? 0 : 1] = byte == '0';
      vt.parse = VtParse::kGround;
      break;
    case VtParse::kUntranslated:
      vt.parse = VtParse::kGround;
      VtWriteCharacter(vt, screen, byte);
      break;
    case VtParse::kCsiStart:
      vt.parse = VtParse::kCsiParameters;
      if (byte == '?') {
        vt.privateMode = true;
        break;
      }
      [[fallthrough]];
    case VtParse::kCsiParameters:
      if (IsParameterByte(byte)) {
        Parameter(vt, byte);
      } else {
        vt.parse = VtParse::kGround;
        VtControlSequence(vt, screen, byte);
      }
      break;
  }
  VtShowCursor(vt, screen);
}

void VtPutText(VtState& vt, CellScreen& screen, std::string_view bytes) {
  for (char c : bytes) VtPut(vt, screen, static_cast<uint8_t>(c));
}
