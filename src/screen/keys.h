// Key codes the screen layer reads: a character, or a scan code times 256 for special keys.
#pragma once

inline constexpr int kBackspace = 8;
inline constexpr int kTab = 9;
inline constexpr int kEnter = 13;
inline constexpr int kEsc = 27;
inline constexpr int kSpace = 32;

inline constexpr int kShiftTab = 0x0F00;
inline constexpr int kF1 = 0x3B00;
inline constexpr int kF2 = 0x3C00;
inline constexpr int kF3 = 0x3D00;
inline constexpr int kF4 = 0x3E00;
inline constexpr int kF5 = 0x3F00;
inline constexpr int kF6 = 0x4000;
inline constexpr int kF7 = 0x4100;
inline constexpr int kF8 = 0x4200;
inline constexpr int kF9 = 0x4300;
inline constexpr int kF10 = 0x4400;
inline constexpr int kHome = 0x4700;
inline constexpr int kUp = 0x4800;
inline constexpr int kPgUp = 0x4900;
inline constexpr int kLeft = 0x4B00;
inline constexpr int kRight = 0x4D00;
inline constexpr int kEnd = 0x4F00;
inline constexpr int kDown = 0x5000;
inline constexpr int kPgDn = 0x5100;
inline constexpr int kInsert = 0x5200;
inline constexpr int kDelete = 0x5300;
inline constexpr int kAltF1 = 0x6800;
inline constexpr int kCtrlLeft = 0x7300;
inline constexpr int kCtrlRight = 0x7400;
inline constexpr int kCtrlEnd = 0x7500;
inline constexpr int kCtrlPgDn = 0x7600;
inline constexpr int kCtrlHome = 0x7700;
inline constexpr int kCtrlPgUp = 0x8400;

// Alt + letter: the keyboard's scan code of the letter times 256 (Alt-N 0x3100, Alt-F 0x2100).
inline constexpr int kAltLetterKeys[26] = {0x1E00, 0x3000, 0x2E00, 0x2000, 0x1200, 0x2100, 0x2200,
                                           0x2300, 0x1700, 0x2400, 0x2500, 0x2600, 0x3200, 0x3100,
                                           0x1800, 0x1900, 0x1000, 0x1300, 0x1F00, 0x1400, 0x1600,
                                           0x2F00, 0x1100, 0x2D00, 0x1500, 0x2C00};

// The Alt key code of a letter (either case), 0 for anything else.
constexpr int AltKeyOf(char letter) {
  if (letter >= 'a' && letter <= 'z') return kAltLetterKeys[letter - 'a'];
  if (letter >= 'A' && letter <= 'Z') return kAltLetterKeys[letter - 'A'];
  return 0;
}
// The letter (upper case) of an Alt key code, 0 when it is none.
constexpr char LetterOfAltKey(int key) {
  for (int i = 0; i < 26; ++i)
    if (kAltLetterKeys[i] == key) return static_cast<char>('A' + i);
  return 0;
}
