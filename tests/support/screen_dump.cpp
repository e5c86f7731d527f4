#include "support/screen_dump.h"

std::string ScreenRow(const CellScreen& screen, int row, int first, int last) {
  std::string text;
  for (int c = first; c <= last; ++c) text += static_cast<char>(screen.At(c, row).ch);
  return text;
}

std::vector<std::string> ScreenText(const CellScreen& screen) {
  std::vector<std::string> rows;
  for (int r = 1; r <= CellScreen::kRows; ++r) rows.push_back(ScreenRow(screen, r));
  return rows;
}

namespace {
char Lookalike(uint8_t ch) {
  if (ch >= 32 && ch < 127) return static_cast<char>(ch);
  if (ch == 179 || ch == 186) return '|';
  if (ch == 196 || ch == 205) return '-';
  if (ch >= 176 && ch <= 178) return '.';
  if (ch >= 219 && ch <= 223) return '#';
  if (ch > 179 && ch < 219) return '+';
  return '?';
}
}  // namespace

std::string ScreenPicture(const CellScreen& screen) {
  std::string out;
  for (int r = 1; r <= CellScreen::kRows; ++r) {
    for (int c = 1; c <= CellScreen::kColumns; ++c) out += Lookalike(screen.At(c, r).ch);
    out += '\n';
  }
  return out;
}

int AttrAt(const CellScreen& screen, int column, int row) {
  return screen.At(column, row).attr;
}
