// The VT100 display's state: cursor, scrolling region, modes, character sets, tab stops, the
// saved cursor and where the parser stands inside an escape sequence.
#pragma once

#include <array>
#include <cstdint>

inline constexpr int kVtRows = 24;  // screen rows 1-24; row 25 belongs to the banner
inline constexpr int kVtColumns = 80;
// Parameters past this many are counted but not kept; values stop growing at the limit.
inline constexpr int kVtMaxParameters = 16;
inline constexpr int kVtParameterLimit = 9999;

inline constexpr uint8_t kVtNormalColour = 0x17;  // white on blue
inline constexpr uint8_t kVtNormalMonochrome = 0x07;
inline constexpr uint8_t kVtReverse = 0x70;

enum class VtParse : uint8_t {
  kGround,
  kEscape,         // after ESC
  kHash,           // ESC # x: x is dropped
  kDesignateG0,    // ESC ( x
  kDesignateG1,    // ESC ) x
  kUntranslated,   // ESC N / ESC O: the next byte is shown as it came
  kCsiStart,       // after ESC [, where "?" may follow
  kCsiParameters,  // digits and ";" up to the final byte
};

// What ESC 7 saves and ESC 8 puts back, and the live values of the same.
struct VtCursor {
  int column = 0;  // 0..79
  int row = kVtRows - 1;
  bool originMode = false;
  uint8_t attr = kVtNormalColour;
  std::array<bool, 2> graphics{false, false};  // G0, G1: special graphics instead of ASCII
  int activeSet = 0;                           // 0 G0, 1 G1
};

struct VtState {
  VtCursor cursor{};
  VtCursor saved{};
  int top = 0;  // scrolling region, rows 0..23
  int bottom = kVtRows - 1;
  int originTop = 0;  // rows that absolute positions count from and stay inside
  int originBottom = kVtRows - 1;
  uint8_t normalAttr = kVtNormalColour;
  uint8_t reverseAttr = kVtReverse;
  bool newlineMode = false;  // LF also returns to column 0
  bool autoWrap = false;
  bool keypadMode = false;  // ESC = / ESC >; kept for completeness, nothing reads it
  bool cga = false;
  std::array<bool, kVtColumns + 1> tabStops{};
  // BEL received and not yet rung: the terminal loop rings it, so the display never waits.
  int bellsPending = 0;

  VtParse parse = VtParse::kGround;
  bool privateMode = false;  // ESC [ ?
  int parameterCount = 0;    // fields seen, up to kVtMaxParameters + 1
  std::array<int, kVtMaxParameters> parameters{};
};
