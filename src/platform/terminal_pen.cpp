// The pen: shortest SGR changes and cursor moves.
#include "platform/terminal_pen.h"

#include <vector>

namespace {

constexpr int kLastRow = 25;

std::string Sequence(const std::vector<int>& params, char final) {
  std::string s = "\x1b[";
  for (size_t i = 0; i < params.size(); ++i) {
    if (i > 0) s += ';';
    AppendNumber(s, params[i]);
  }
  s += final;
  return s;
}

std::vector<int> FullSet(const Rendition& want) {
  std::vector<int> params = {0};
  if (want.bold) params.push_back(1);
  if (want.reverse) params.push_back(7);
  if (want.fg != 39) params.push_back(want.fg);
  if (want.bg != 49) params.push_back(want.bg);
  return params;
}

std::vector<int> Difference(const Rendition& from, const Rendition& want) {
  std::vector<int> params;
  if (from.bold != want.bold) params.push_back(want.bold ? 1 : 22);
  if (from.reverse != want.reverse) params.push_back(want.reverse ? 7 : 27);
  if (from.fg != want.fg) params.push_back(want.fg);
  if (from.bg != want.bg) params.push_back(want.bg);
  return params;
}

std::string Absolute(int column, int row) {
  return column > 1 ? Sequence({row, column}, 'H') : Sequence({row}, 'H');
}

}  // namespace

void AppendNumber(std::string& out, int n) {
  if (n >= 10) AppendNumber(out, n / 10);
  out += static_cast<char>('0' + n % 10);
}

std::string CountedSequence(int n, char final) {
  return n == 1 ? std::string("\x1b[") + final : Sequence({n}, final);
}

void ChangeRendition(TerminalPen& pen, const Rendition& want, std::string& out) {
  if (pen.renditionKnown && pen.rendition == want) return;
  std::string full = Sequence(FullSet(want), 'm');
  if (pen.renditionKnown) {
    std::string change = Sequence(Difference(pen.rendition, want), 'm');
    out += change.size() < full.size() ? change : full;
  } else {
    out += full;
  }
  pen.rendition = want;
  pen.renditionKnown = true;
}

void MoveCursor(TerminalPen& pen, int column, int row, std::string& out) {
  if (pen.column == column && pen.row == row) return;
  std::string best = Absolute(column, row);
  auto consider = [&best](std::string move) {
    if (move.size() < best.size()) best = std::move(move);
  };
  if (pen.row == row && pen.column != 0) {
    if (column > pen.column) consider(CountedSequence(column - pen.column, 'C'));
    if (column < pen.column) consider(CountedSequence(pen.column - column, 'D'));
  }
  // Straight down by line feeds, which keep the column (new-line mode is reset with every full
  // redraw), then a step left or right.
  if (pen.row != 0 && pen.column != 0 && row > pen.row && row <= kLastRow) {
    std::string move(static_cast<size_t>(row - pen.row), '\n');
    if (column > pen.column) move += CountedSequence(column - pen.column, 'C');
    if (column < pen.column) move += CountedSequence(pen.column - column, 'D');
    consider(std::move(move));
  }
  // From the start of the line, down by line feeds (the rows passed are all ours, so none of
  // them is the terminal's last), then right.
  if (pen.row != 0 && row >= pen.row && row <= kLastRow) {
    std::string move = pen.column == 1 ? "" : "\r";
    move.append(static_cast<size_t>(row - pen.row), '\n');
    if (column > 1) move += CountedSequence(column - 1, 'C');
    consider(std::move(move));
  }
  out += best;
  pen.column = column;
  pen.row = row;
}
