// The keyboard, mouse, bell and display of the terminal, as the screen layer sees them.
#pragma once

#include <span>

#include "platform/cell_screen.h"

// Mouse in the toolkit's convention: pixel positions, eight pixels per character cell,
// so column = x / 8 + 1 and row = y / 8 + 1.
struct MouseState {
  int buttons = 0;  // bit 1 left, bit 2 right
  int x = 0;
  int y = 0;
};

class Console {
 public:
  virtual ~Console() = default;
  // Next waiting key code (character, or scan code x 256), 0 when none waits.
  virtual int ReadKey() = 0;
  virtual bool KeyWaiting() = 0;
  // Puts a key at the front of the type-ahead queue.
  virtual void PushKey(int key) = 0;
  virtual void FlushKeyboard() = 0;
  virtual MouseState Mouse() = 0;
  // Shows the screen, sending only what changed since the last call.
  virtual void Present(const CellScreen& screen) = 0;
  virtual void Bell() = 0;
  // Sleeps until a key or mouse event arrives, one of the extra descriptors becomes
  // readable, or the time runs out. Never spins.
  virtual void WaitForInput(double maxSeconds, std::span<const int> extraFds) = 0;

  // Lends the terminal to a child program: the user's own settings and screen back, with the
  // rows of `screen` that hold text written on it. Consoles without a terminal do nothing.
  virtual void HandOverTerminal(const CellScreen& screen) { (void)screen; }
  // Takes it back: our modes again, the size checked, everything drawn anew at the next Present.
  virtual void TakeBackTerminal() {}
  // The terminal a child program runs on, -1 when there is none.
  virtual int TerminalFd() const { return -1; }
};
