// Lending the terminal to a child program and taking it back.
#include <termios.h>
#include <unistd.h>

#include "platform/cp437.h"
#include "platform/terminal_console.h"

namespace {

// The rows up to the last one holding text, each in the attribute of its first cell, as
// plain lines for the user's own screen.
std::string PlainRows(const CellScreen& screen, const TerminalProfile& profile) {
  int lastRow = 0;
  for (int row = 1; row <= CellScreen::kRows; ++row) {
    for (int column = 1; column <= CellScreen::kColumns; ++column) {
      if (screen.At(column, row).ch != ' ' && screen.At(column, row).ch != 0) lastRow = row;
    }
  }
  std::string out = "\x1b[0m\x1b[H\x1b[2J";
  for (int row = 1; row <= lastRow; ++row) {
    int lastColumn = CellScreen::kColumns;
    while (lastColumn > 0 && screen.At(lastColumn, row).ch == ' ') --lastColumn;
    out += AttributeSgr(profile, screen.At(1, row).attr);
    for (int column = 1; column <= lastColumn; ++column) {
      const uint8_t ch = screen.At(column, row).ch;
      if (profile.glyphs == TerminalProfile::Glyphs::kUtf8) {
        AppendUtf8(out, Cp437ToUnicode(ch));
      } else {
        out += Cp437ToAscii(ch);
      }
    }
    out += "\x1b[0m\r\n";
  }
  return out;
}

}  // namespace

void TerminalConsole::HandOverTerminal(const CellScreen& screen) {
  if (!open_ || handedOver_) return;
  Write(modes_.leave);
  tcsetattr(in_, TCSADRAIN, &modes_.saved);
  Write(PlainRows(screen, profile_));
  handedOver_ = true;
}

void TerminalConsole::TakeBackTerminal() {
  if (!open_ || !handedOver_) return;
  handedOver_ = false;
  // The child may have left the terminal in any mode: ours are set afresh, not restored.
  tcsetattr(in_, TCSADRAIN, &modes_.raw);
  Write(modes_.enter);
  KeyDecoderState fresh;
  fresh.escDelay = decoder_.escDelay;
  decoder_ = fresh;
  ForgetRenderedScreen(render_);
  CheckSize();
  Draw();
}
