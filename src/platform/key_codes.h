// The PC key codes the program reads: a character, or the key's scan code x 256.
#pragma once

namespace keys {
constexpr int kBackspace = 8;
constexpr int kTab = 9;
constexpr int kEnter = 13;
constexpr int kEsc = 27;
constexpr int kSpace = 32;
constexpr int kCtrlAt = 0x0300;  // the NUL character: 0 means "no key"
constexpr int kShiftTab = 0x0F00;
constexpr int kF1 = 0x3B00;
constexpr int kF2 = 0x3C00;
constexpr int kF3 = 0x3D00;
constexpr int kF4 = 0x3E00;
constexpr int kF10 = 0x4400;
constexpr int kAltF1 = 0x6800;
constexpr int kHome = 0x4700;
constexpr int kUp = 0x4800;
constexpr int kPgUp = 0x4900;
constexpr int kLeft = 0x4B00;
constexpr int kRight = 0x4D00;
constexpr int kEnd = 0x4F00;
constexpr int kDown = 0x5000;
constexpr int kPgDn = 0x5100;
constexpr int kInsert = 0x5200;
constexpr int kDelete = 0x5300;
constexpr int kCtrlEnd = 0x7500;
constexpr int kAltX = 0x2D00;
constexpr int kAltC = 0x2E00;

constexpr int Ctrl(char letter) {
  return letter - 'A' + 1;
}
}  // namespace keys
