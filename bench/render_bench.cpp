// Rendering cost: bytes sent to the terminal for a full redraw and for keystroke-sized
// changes, per terminal profile, and the time the renderer takes for each.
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

struct Figures {
  size_t fullBytes = 0;
  size_t keystrokeBytes = 0;
  size_t highlightBytes = 0;
  size_t unchangedBytes = 0;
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
  };
  const Row rows[] = {
      {"UTF-8, 16 colours", TerminalProfile::Colours::kSixteen, TerminalProfile::Glyphs::kUtf8},
      {"UTF-8, 8 colours", TerminalProfile::Colours::kEight, TerminalProfile::Glyphs::kUtf8},
      {"UTF-8, monochrome", TerminalProfile::Colours::kNone, TerminalProfile::Glyphs::kUtf8},
      {"line drawing, 16", TerminalProfile::Colours::kSixteen,
       TerminalProfile::Glyphs::kLineDrawing},
      {"ASCII, 16 colours", TerminalProfile::Colours::kSixteen, TerminalProfile::Glyphs::kAscii},
  };
  std::printf("%-20s %10s %10s %10s %10s %10s %10s\n", "profile", "full B", "key B", "highlight B",
              "same B", "full us", "key us");
  for (const Row& row : rows) {
    TerminalProfile profile;
    profile.colours = row.colours;
    profile.glyphs = row.glyphs;
    SetLineDrawingPairs(profile, "aaffggjjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~");
    Figures f = Measure(profile);
    std::printf("%-20s %10zu %10zu %10zu %10zu %10.1f %10.2f\n", row.name, f.fullBytes,
                f.keystrokeBytes, f.highlightBytes, f.unchangedBytes, f.fullMicroseconds,
                f.keystrokeMicroseconds);
  }
  return 0;
}
