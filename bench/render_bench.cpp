// Rendering cost: bytes sent to the terminal for a full redraw, for keystroke-sized changes,
// for a pull-down's highlight moving one item and for a dialog opening, per terminal profile
// (with and without REP, ECH, EL and bce), and the time the renderer takes for a full and a
// one-cell frame.
#include <chrono>
#include <cstdio>
#include <string>

#include "platform/terminal_renderer.h"

namespace {

void Fill(CellScreen& s, int top, int bottom, uint8_t ch, uint8_t attr) {
  for (int r = top; r <= bottom; ++r) {
    for (int c = 1; c <= 80; ++c) s.At(c, r) = Cell{ch, attr};
  }
}

void Print(CellScreen& s, int column, int row, const char* text, uint8_t attr) {
  for (; *text != 0 && column <= 80; ++text) s.At(column++, row) = Cell{uint8_t(*text), attr};
}

// A desktop like the program's: title bar, shaded desktop, status line and a framed dialog.
CellScreen Desktop() {
  CellScreen s;
  Fill(s, 2, 24, 177, 23);
  Fill(s, 1, 1, ' ', 112);
  Print(s, 34, 1, "Chipmate 6.10", 112);
  Fill(s, 25, 25, ' ', 30);
  Print(s, 2, 25, "Enter text; Tab for next item", 30);
  Print(s, 66, 25, "   < F1=Help > ", 30);
  for (int r = 6; r <= 18; ++r) {
    for (int c = 15; c <= 65; ++c) {
      bool edgeR = r == 6 || r == 18, edgeC = c == 15 || c == 65;
      uint8_t ch = edgeR && edgeC ? 206 : edgeR ? 205 : edgeC ? 186 : ' ';
      s.At(c, r) = Cell{ch, 113};
    }
  }
  Print(s, 18, 8, "File name:", 113);
  for (int c = 18; c <= 47; ++c) s.At(c, 12).attr = 31;  // the highlighted list row
  Fill(s, 0, -1, ' ', 0);
  for (int c = 30; c <= 60; ++c) s.At(c, 8) = Cell{' ', 10};
  s.cursorVisible = true;
  s.cursorColumn = 30;
  s.cursorRow = 8;
  return s;
}

// A pull-down of eight items under the menu bar, item `highlighted` lit: the box in black on
// grey with red hot letters, the lit item white on blue with a yellow hot letter.
void PullDown(CellScreen& s, int highlighted) {
  const char* items[] = {"Load file...", "Save file...", "Create from RAM", "Compare",
                         "Verify",       "Directory",    "Shell",           "Exit"};
  for (int r = 3; r <= 12; ++r) {
    for (int c = 2; c <= 22; ++c) {
      bool edgeR = r == 3 || r == 12, edgeC = c == 2 || c == 22;
      uint8_t ch = edgeR && edgeC ? 218 : edgeR ? 196 : edgeC ? 179 : ' ';
      s.At(c, r) = Cell{ch, 0x70};
    }
  }
  for (int i = 0; i < 8; ++i) {
    bool lit = i + 1 == highlighted;
    for (int c = 3; c <= 21; ++c) s.At(c, 4 + i) = Cell{' ', uint8_t(lit ? 0x1F : 0x70)};
    Print(s, 4, 4 + i, items[i], lit ? 0x1F : 0x70);
    s.At(4, 4 + i).attr = lit ? 0x1E : 0x74;
  }
}

// A dialog opening over the desktop: a frame with a title, labels, an entry field, two
// buttons and a shadow one column wide at the right and one row high below.
void Dialog(CellScreen& s) {
  for (int r = 5; r <= 17; ++r) {
    for (int c = 12; c <= 66; ++c) {
      bool edgeR = r == 5 || r == 17, edgeC = c == 12 || c == 66;
      uint8_t ch = r == 5 && c == 12    ? 201
                   : r == 5 && c == 66  ? 187
                   : r == 17 && c == 12 ? 200
                   : r == 17 && c == 66 ? 188
                   : edgeR              ? 205
                   : edgeC              ? 186
                                        : ' ';
      s.At(c, r) = Cell{ch, 0x7F};
    }
  }
  Print(s, 33, 5, " Load File ", 0x7F);
  Print(s, 15, 7, "File name:", 0x70);
  for (int c = 26; c <= 63; ++c) s.At(c, 7) = Cell{' ', 0x1E};
  Print(s, 26, 7, "*.HEX", 0x1E);
  Print(s, 15, 9, "Format:", 0x70);
  Print(s, 26, 9, "Intel hex (99)", 0x70);
  Print(s, 15, 10, "Start address:", 0x70);
  Print(s, 31, 10, "00000000", 0x70);
  Print(s, 24, 15, "<  OK  >", 0x2F);
  Print(s, 46, 15, "<Cancel>", 0x20);
  for (int r = 6; r <= 18; ++r) s.At(67, r).attr = 0x08;
  for (int c = 13; c <= 67; ++c) s.At(c, 18).attr = 0x08;
}

int ChangedCells(const CellScreen& a, const CellScreen& b) {
  int n = 0;
  for (size_t i = 0; i < a.cells.size(); ++i) n += a.cells[i] == b.cells[i] ? 0 : 1;
  return n;
}

size_t FrameBytes(const TerminalProfile& profile, const CellScreen& from, const CellScreen& to) {
  RenderState state;
  std::string out;
  RenderScreen(state, profile, from, out);
  out.clear();
  RenderScreen(state, profile, to, out);
  return out.size();
}

struct Figures {
  size_t fullBytes = 0;
  size_t keystrokeBytes = 0;
  size_t highlightBytes = 0;
  size_t unchangedBytes = 0;
  size_t pullDownBytes = 0;
  size_t dialogBytes = 0;
  double fullMicroseconds = 0;
  double keystrokeMicroseconds = 0;
};

Figures Measure(const TerminalProfile& profile) {
  Figures f;
  CellScreen screen = Desktop();
  RenderState state;
  std::string out;
  RenderScreen(state, profile, screen, out);
  f.fullBytes = out.size();

  // One typed character in an entry field: the cell and the cursor move.
  screen.At(30, 8) = Cell{'A', 10};
  screen.cursorColumn = 31;
  out.clear();
  RenderScreen(state, profile, screen, out);
  f.keystrokeBytes = out.size();

  // A list highlight moving down one row: two rows of 30 cells change colour.
  for (int c = 18; c <= 47; ++c) {
    screen.At(c, 12).attr = 113;
    screen.At(c, 13).attr = 31;
  }
  out.clear();
  RenderScreen(state, profile, screen, out);
  f.highlightBytes = out.size();

  out.clear();
  RenderScreen(state, profile, screen, out);
  f.unchangedBytes = out.size();

  CellScreen menu = Desktop(), moved = Desktop(), dialog = Desktop();
  PullDown(menu, 2);
  PullDown(moved, 3);
  Dialog(dialog);
  f.pullDownBytes = FrameBytes(profile, menu, moved);
  f.dialogBytes = FrameBytes(profile, Desktop(), dialog);

  constexpr int kRounds = 2000;
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kRounds; ++i) {
    ForgetRenderedScreen(state);
    out.clear();
    RenderScreen(state, profile, screen, out);
  }
  auto mid = std::chrono::steady_clock::now();
  for (int i = 0; i < kRounds; ++i) {
    screen.At(31, 8).ch = static_cast<uint8_t>('A' + i % 26);
    out.clear();
    RenderScreen(state, profile, screen, out);
  }
  auto end = std::chrono::steady_clock::now();
  f.fullMicroseconds = std::chrono::duration<double, std::micro>(mid - start).count() / kRounds;
  f.keystrokeMicroseconds = std::chrono::duration<double, std::micro>(end - mid).count() / kRounds;
  return f;
}

}  // namespace

int main() {
  struct Row {
    const char* name;
    TerminalProfile::Colours colours;
    TerminalProfile::Glyphs glyphs;
    bool runs = false;  // the terminal has REP, ECH, EL and bce (as xterm's terminfo says)
  };
  const Row rows[] = {
      {"UTF-8, 16 colours", TerminalProfile::Colours::kSixteen, TerminalProfile::Glyphs::kUtf8},
      {"UTF-8, 8 colours", TerminalProfile::Colours::kEight, TerminalProfile::Glyphs::kUtf8},
      {"UTF-8, monochrome", TerminalProfile::Colours::kNone, TerminalProfile::Glyphs::kUtf8},
      {"line drawing, 16", TerminalProfile::Colours::kSixteen,
       TerminalProfile::Glyphs::kLineDrawing},
      {"ASCII, 16 colours", TerminalProfile::Colours::kSixteen, TerminalProfile::Glyphs::kAscii},
      {"UTF-8, 16, REP ECH", TerminalProfile::Colours::kSixteen, TerminalProfile::Glyphs::kUtf8,
       true},
      {"UTF-8, mono, REP ECH", TerminalProfile::Colours::kNone, TerminalProfile::Glyphs::kUtf8,
       true},
      {"ASCII, 16, REP ECH", TerminalProfile::Colours::kSixteen, TerminalProfile::Glyphs::kAscii,
       true},
  };
  {
    CellScreen menu = Desktop(), moved = Desktop(), dialog = Desktop();
    PullDown(menu, 2);
    PullDown(moved, 3);
    Dialog(dialog);
    std::printf("cells changed: pull-down highlight move %d, dialog opening %d\n",
                ChangedCells(menu, moved), ChangedCells(Desktop(), dialog));
  }
  std::printf("%-20s %7s %6s %11s %6s %10s %8s %8s %7s\n", "profile", "full B", "key B",
              "highlight B", "same B", "pull-down B", "dialog B", "full us", "key us");
  for (const Row& row : rows) {
    TerminalProfile profile;
    profile.colours = row.colours;
    profile.glyphs = row.glyphs;
    SetLineDrawingPairs(profile, "aaffggjjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~");
    profile.repeat = profile.eraseCharacters = profile.eraseLine = row.runs;
    profile.backgroundErase = row.runs;
    Figures f = Measure(profile);
    std::printf("%-20s %7zu %6zu %11zu %6zu %10zu %8zu %8.1f %7.2f\n", row.name, f.fullBytes,
                f.keystrokeBytes, f.highlightBytes, f.unchangedBytes, f.pullDownBytes,
                f.dialogBytes, f.fullMicroseconds, f.keystrokeMicroseconds);
  }
  return 0;
}
