// One row brought up to date: which of its cells differ from what the terminal was sent, and
// the fewest bytes for them (runs of one glyph as REP, blanks as ECH or EL, short gaps resent
// rather than moved over). The renderer chooses the order in which rows, or colours, go.
#include "platform/terminal_row.h"

#include <cstring>
#include <vector>

#include "platform/cp437.h"

namespace {

constexpr int kColumns = CellScreen::kColumns;

// No cursor move is longer than this ("\x1b[25;80H"); resending a run of unchanged cells costs
// at least a byte each, so longer runs are always moved over.
constexpr int kLongestMove = 8;

void AppendGlyph(TerminalPen& pen, const TerminalProfile& profile, uint8_t ch, std::string& out) {
  switch (profile.glyphs) {
    case TerminalProfile::Glyphs::kUtf8:
      AppendUtf8(out, Cp437ToUnicode(ch));
      return;
    case TerminalProfile::Glyphs::kLineDrawing: {
      char acs = Cp437ToAcs(ch);
      char drawn = acs != 0 ? profile.lineDrawing[static_cast<unsigned char>(acs)] : 0;
      SetLineDrawing(pen, profile, drawn != 0, out);
      out += drawn != 0 ? drawn : Cp437ToAscii(ch);
      return;
    }
    case TerminalProfile::Glyphs::kAscii:
      out += Cp437ToAscii(ch);
      return;
  }
}

bool IsBlank(uint8_t ch) {
  return ch == ' ' || ch == 0;
}

// A blank shows only its background, or in reverse video its foreground; its bold and the
// foreground of a plain blank show nothing.
bool SameBlankLook(const Rendition& a, const Rendition& b) {
  return a.reverse == b.reverse && (a.reverse ? a.fg == b.fg : a.bg == b.bg);
}

size_t RenditionCost(const TerminalPen& pen, const Rendition& want) {
  TerminalPen trial = pen;
  std::string sgr;
  ChangeRendition(trial, want, sgr);
  return sgr.size();
}

// The pen's rendition with the blank's background: what a blank costs least in when the
// foreground is the only difference.
Rendition BlankKeepingPen(const TerminalPen& pen, const Rendition& own) {
  Rendition kept = pen.rendition;
  kept.bg = own.bg;
  kept.reverse = false;
  return kept;
}

// The rendition to draw `cell` in: its own, or for a blank whichever that looks the same is
// cheapest from the pen.
Rendition DrawingRendition(const TerminalPen& pen, const TerminalProfile& profile,
                           const Cell& cell) {
  Rendition own = RenditionOf(profile, cell.attr);
  if (!IsBlank(cell.ch) || !pen.renditionKnown) return own;
  if (SameBlankLook(pen.rendition, own)) return pen.rendition;
  if (own.reverse) return own;
  Rendition kept = BlankKeepingPen(pen, own);
  return RenditionCost(pen, kept) < RenditionCost(pen, own) ? kept : own;
}

// Autowrap is off while the program runs, but after the last column terminals differ in
// where the cursor stands; the next cell is placed afresh.
void Advance(TerminalPen& pen, int lastColumn) {
  pen.column = lastColumn < kColumns ? lastColumn + 1 : 0;
}

void SendCell(TerminalPen& pen, const TerminalProfile& profile, const Cell& cell, int column,
              int row, std::string& out) {
  MoveCursor(pen, column, row, out);
  ChangeRendition(pen, DrawingRendition(pen, profile, cell), out);
  AppendGlyph(pen, profile, cell.ch, out);
  Advance(pen, column);
}

// Whether resending the unchanged cells [from, to) and then the changed cell `to` costs fewer
// bytes than moving straight to `to`.
bool ResendIsShorter(const TerminalPen& pen, const TerminalProfile& profile, const Cell* now,
                     int from, int to, int row) {
  if (to - from >= kLongestMove) return false;
  TerminalPen moved = pen;
  std::string moving;
  SendCell(moved, profile, now[to], to + 1, row, moving);
  TerminalPen resent = pen;
  std::string resending;
  for (int c = from; c <= to; ++c) SendCell(resent, profile, now[c], c + 1, row, resending);
  return resending.size() < moving.size();
}

// REP only for a glyph sent as one ASCII byte: after a UTF-8 character or in the line-drawing
// set terminals differ in what it repeats (tmux, run under a TERM that claims xterm, repeats
// nothing after UTF-8).
bool CanRepeat(const TerminalProfile& profile, uint8_t ch) {
  if (!profile.repeat) return false;
  switch (profile.glyphs) {
    case TerminalProfile::Glyphs::kUtf8:
      return Cp437ToUnicode(ch) < 0x80;
    case TerminalProfile::Glyphs::kLineDrawing:
      return false;
    case TerminalProfile::Glyphs::kAscii:
      return true;
  }
  return false;
}

// Erasing leaves blanks in the current background where the terminal says so (bce), else in
// the terminal's own; either way not in reverse video, which terminals treat differently.
bool CanErase(const TerminalProfile& profile, const Rendition& r) {
  return !r.reverse && (profile.backgroundErase || r.bg == 49) &&
         (profile.eraseCharacters || profile.eraseLine);
}

// One row being brought up to date: the screen's cells, what the terminal was sent, and
// which cells differ.
struct RowWork {
  const TerminalProfile& profile;
  const Cell* now;
  Cell* sent;
  int row;
  bool all;                         // the terminal holds nothing of ours: every cell differs
  int last;                         // the last cell that differs (0-based)
  const Rendition* only = nullptr;  // drawing by colour: the cells of other colours wait

  bool Changed(int c) const {
    return (all || !LookAlike(profile, sent[c], now[c])) &&
           (only == nullptr || RenditionOf(profile, now[c].attr) == *only);
  }

  // Cells from `c` that look alike: with REP, unchanged ones within cost nothing, so the run
  // goes on through them. `changed` ends it at `c` or at its last cell that differs, `all`
  // takes in the unchanged cells after that too.
  struct Run {
    int changed = 1;
    int all = 1;
  };
  Run RunFrom(int c) const {
    Run run;
    while (c + run.all <= last && LookAlike(profile, now[c], now[c + run.all]) &&
           (Changed(c + run.all) || CanRepeat(profile, now[c].ch))) {
      ++run.all;
      if (Changed(c + run.all - 1)) run.changed = run.all;
    }
    return run;
  }

  // The next cell after `c` that differs, or -1.
  int NextChanged(int c) const {
    for (int n = c + 1; n <= last; ++n) {
      if (Changed(n)) return n;
    }
    return -1;
  }

  bool BlankToLineEnd(int c) const {
    for (int n = c + 1; n < kColumns; ++n) {
      if (!LookAlike(profile, now[c], now[n])) return false;
    }
    return true;
  }
};

struct RunForm {
  TerminalPen pen;
  std::string bytes;
  int length = 0;
  size_t cost = 0;  // the bytes plus reaching and colouring the next cell to send
};

// The forms of sending `length` alike cells from column `c` (0-based) in rendition `r`: each
// glyph, one glyph and REP, or for blanks ECH or EL (which leave the cursor where it was).
template <typename Consider>
void RunForms(const TerminalPen& pen, const RowWork& w, int c, int length, const Rendition& r,
              Consider&& consider) {
  const uint8_t ch = w.now[c].ch;
  RunForm start{pen, {}, length, 0};
  MoveCursor(start.pen, c + 1, w.row, start.bytes);
  ChangeRendition(start.pen, r, start.bytes);
  RunForm glyphs = start;
  for (int i = 0; i < length; ++i) AppendGlyph(glyphs.pen, w.profile, ch, glyphs.bytes);
  Advance(glyphs.pen, c + length);
  consider(std::move(glyphs));
  if (length >= 2 && CanRepeat(w.profile, ch)) {
    RunForm repeated = start;
    AppendGlyph(repeated.pen, w.profile, ch, repeated.bytes);
    repeated.bytes += CountedSequence(length - 1, 'b');
    Advance(repeated.pen, c + length);
    consider(std::move(repeated));
  }
  if (IsBlank(ch) && CanErase(w.profile, r)) {
    RunForm erased = start;
    if (w.profile.eraseLine && w.BlankToLineEnd(c)) {
      erased.bytes += "\x1b[K";
      consider(std::move(erased));
    } else if (w.profile.eraseCharacters) {
      erased.bytes += CountedSequence(length, 'X');
      consider(std::move(erased));
    }
  }
}

// Sends alike cells from column `c` (0-based) by whichever form and length of the run costs
// fewest bytes, counting what it then takes to reach and colour the next cell that differs.
// Returns the number of cells sent.
int SendRun(TerminalPen& pen, const RowWork& w, int c, std::string& out) {
  const Cell& cell = w.now[c];
  RunForm best;
  bool have = false;
  auto consider = [&](RunForm form) {
    form.cost = form.bytes.size();
    int next = w.NextChanged(c + form.length - 1);
    if (next >= 0) {
      TerminalPen after = form.pen;
      std::string reach;
      MoveCursor(after, next + 1, w.row, reach);
      ChangeRendition(after, DrawingRendition(after, w.profile, w.now[next]), reach);
      form.cost += reach.size();
    }
    if (!have || form.cost < best.cost) best = std::move(form);
    have = true;
  };
  Rendition own = RenditionOf(w.profile, cell.attr);
  // A blank may be drawn in the pen's foreground or its own, whichever suits what follows.
  std::vector<Rendition> renditions = {own};
  if (IsBlank(cell.ch) && pen.renditionKnown) {
    if (SameBlankLook(pen.rendition, own)) renditions.push_back(pen.rendition);
    if (!own.reverse) renditions.push_back(BlankKeepingPen(pen, own));
  }
  const RowWork::Run run = w.RunFrom(c);
  for (const Rendition& r : renditions) {
    RunForms(pen, w, c, run.changed, r, consider);
    if (run.all != run.changed) RunForms(pen, w, c, run.all, r, consider);
  }
  out += best.bytes;
  pen = best.pen;
  return best.length;
}

}  // namespace

void SetLineDrawing(TerminalPen& pen, const TerminalProfile& profile, bool on, std::string& out) {
  if (pen.inLineDrawing == on) return;
  out += on ? profile.enterLineDrawing : profile.exitLineDrawing;
  pen.inLineDrawing = on;
}

// Whether a row holds exactly what was sent: the common case, checked at once.
bool SameRow(const Cell* now, const Cell* sent) {
  static_assert(sizeof(Cell) == 2, "cells compare as bytes");
  return std::memcmp(now, sent, kColumns * sizeof(Cell)) == 0;
}

// Whether two cells look the same on the terminal: glyph and rendition as drawn.
bool LookAlike(const TerminalProfile& profile, const Cell& a, const Cell& b) {
  if (a == b) return true;
  if (IsBlank(a.ch) && IsBlank(b.ch)) {
    return a.attr == b.attr ||
           SameBlankLook(RenditionOf(profile, a.attr), RenditionOf(profile, b.attr));
  }
  return a.ch == b.ch &&
         (a.attr == b.attr || RenditionOf(profile, a.attr) == RenditionOf(profile, b.attr));
}

void RenderRow(RenderState& state, const TerminalProfile& profile, const CellScreen& screen,
               int row, bool all, std::string& out, const Rendition* only) {
  RowWork w{profile,
            &screen.cells[(row - 1) * kColumns],
            &state.sent[(row - 1) * kColumns],
            row,
            all,
            kColumns - 1,
            only};
  if (!all && SameRow(w.now, w.sent)) return;  // the common case, quickly
  int first = 0;
  while (first < kColumns && !w.Changed(first)) ++first;
  if (first == kColumns) return;
  while (!w.Changed(w.last)) --w.last;
  int c = first;
  while (c <= w.last) {
    if (!w.Changed(c)) {
      int run = c;
      while (!w.Changed(run)) ++run;  // `last` differs, so this stops there
      if (!ResendIsShorter(state.pen, profile, w.now, c, run, row)) {
        c = run;
        continue;
      }
    }
    int k = SendRun(state.pen, w, c, out);  // a resent cell may start a run of changed ones
    for (int i = c; i < c + k; ++i) w.sent[i] = w.now[i];
    c += k;
  }
}
