// The VT100 display on the cell screen: every case is fed whole and again split at every
// byte, the state carried across the split in copies (as it is between two reads of the port),
// and each checks the cells it is about, the cursor, and that row 25 was never touched.
#include "link/vt100_display.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/screen_dump.h"

namespace {

// The length of the text sets how many cells are compared, so trailing blanks count: "AB " on row
// 24 also checks that column 3 is empty.
struct Text {
  int row;  // screen rows 1-25
  int column;
  std::string text;  // CP437 bytes expected from that column on
};
// Column comes before row here, the other way round from Text. The initialisers are positional, so
// a swap would compile and check another cell.
struct Attr {
  int column;
  int row;
  int attr;
};
// One input for a fresh display and what it must leave. The cursor is given as column, then row,
// while the escape sequences name the row first. Cells not listed in texts or attrs are not
// checked when the input is fed whole, apart from row 25.
struct Case {
  const char* rule;
  std::string input;
  int cursorColumn;  // 1-based screen position after the input
  int cursorRow;
  std::vector<Text> texts;
  std::vector<Attr> attrs = {};
};

std::string Repeat(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

// A screen with something on every row, so erasing and scrolling show.
const std::string kFilled = [] {
  // Each row is addressed on its own instead of ended with a line feed, so filling never scrolls.
  // A row is 1 + 2 + 70 + 7 = 80 characters, and auto-wrap is off in a fresh display, so the last
  // one does not wrap either.
  std::string out;
  for (int row = 1; row <= 24; ++row) {
    out += "\x1b[" + std::to_string(row) + ";1H" + "R" + std::to_string(row / 10) +
           std::to_string(row % 10) + Repeat("abcdefghij", 7) + "0123456";
  }
  return out;
}();
// The cell text kFilled leaves on a row.
std::string FilledRow(int row) {
  // Must stay in step with the text kFilled writes. Row 3 reads "R03abcdefghij...", so its first
  // four cells are "R03a", the part that survives an erase from column 5.
  return "R" + std::to_string(row / 10) + std::to_string(row % 10) + Repeat("abcdefghij", 7) +
         "0123456";
}
const std::string kBlankRow(80, ' ');
// 22 + 38 + 20 characters fill row 25 exactly, which the loop in Display relies on when it indexes
// all 80.
const std::string kBanner =
    std::string(22, '\xB0') + "  Press Alt-F1 to return to Chipmate  " + std::string(20, '\xB0');

// A fresh display with the banner already on row 25, as the terminal has it. Attribute 30 is
// neither the normal 0x17 nor the reverse 0x70, so a stray write shows even where it puts the same
// character.
struct Display {
  Display() {
    VtInit(vt, screen, false, false);
    for (int column = 1; column <= 80; ++column) {
      // Screen columns count from 1 and string positions from 0.
      screen.At(column, 25) = Cell{static_cast<uint8_t>(kBanner[column - 1]), 30};
    }
  }
  VtState vt;
  CellScreen screen;
};

// Checks one display against one case. The how text goes into the trace, so a failure tells
// whether the input was fed whole or where it was split.
void ExpectCase(const Case& c, const Display& d, const std::string& how) {
  SCOPED_TRACE(std::string(c.rule) + " (" + how + ")");
  EXPECT_EQ(d.screen.cursorColumn, c.cursorColumn);
  EXPECT_EQ(d.screen.cursorRow, c.cursorRow);
  for (const Text& t : c.texts) {
    // The last column is inclusive: "xxZ" from column 78 covers 78 to 80.
    EXPECT_EQ(ScreenRow(d.screen, t.row, t.column, t.column + static_cast<int>(t.text.size()) - 1),
              t.text)
        << "row " << t.row;
  }
  for (const Attr& a : c.attrs) {
    EXPECT_EQ(AttrAt(d.screen, a.column, a.row), a.attr) << a.column << "," << a.row;
  }
  EXPECT_EQ(ScreenRow(d.screen, 25), kBanner);
  // ASSERT stops at the first wrong cell, so a damaged row 25 gives one failure here and not
  // eighty.
  for (int column = 1; column <= 80; ++column) ASSERT_EQ(AttrAt(d.screen, column, 25), 30);
}

// Feeds each case whole, then once for each place where it can be cut in two. An input of n bytes
// gives n - 1 splits, so a long kFilled case runs well over a thousand times. A cut inside a
// sequence, say between ESC and "[", must make no difference to the result.
void RunCases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    Display whole;
    VtPutText(whole.vt, whole.screen, c.input);
    ExpectCase(c, whole, "whole");
    // Starting at 1 and stopping before the size keeps both parts non-empty.
    for (size_t split = 1; split < c.input.size(); ++split) {
      Display first;
      VtPutText(first.vt, first.screen, c.input.substr(0, split));
      // Only what the state and the screen hold may carry a sequence across the split.
      Display second;
      // The state and the screen are both copied into a new display. A parser that kept part of a
      // sequence anywhere else, in a static for instance, would lose it or mix it up here.
      second.vt = first.vt;
      second.screen = first.screen;
      VtPutText(second.vt, second.screen, c.input.substr(split));
      // The whole grid and the cursor are compared with the unsplit run, not just the cells the
      // case lists. The case is checked again only for the first split that differs, which keeps
      // the output short.
      if (second.screen.cells != whole.screen.cells ||
          second.screen.cursorColumn != whole.screen.cursorColumn ||
          second.screen.cursorRow != whole.screen.cursorRow) {
        ExpectCase(c, second, "split at " + std::to_string(split));
        break;
      }
    }
  }
}

// These cases pin down when the cursor moves on. With auto-wrap off it stays on column 80, so Y
// and then Z land there. With auto-wrap on it leaves column 80 as soon as that is written: 80 x's
// put it on row 2, and Y goes to column 1. At the bottom margin the same step scrolls, which is
// why the Z written on row 24 is found on row 23.
TEST(Vt100Display, TextWrappingAndControlCharacters) {
  // Tab stops lie at 9, 17 and so on, so HT from column 1 reaches 9, while from 73 it is held at
  // 80. Where an input contains a NUL, its length is passed to std::string, since the literal
  // would otherwise end there.
  RunCases({
      {"text starts at column 1 of row 24", "AB", 3, 24, {{24, 1, "AB "}}},
      {"auto-wrap off: column 80 is written over",
       "\x1b[H" + std::string(80, 'x') + "YZ",
       80,
       1,
       {{1, 78, "xxZ"}, {2, 1, "  "}}},
      {"auto-wrap on: the next row at once",
       "\x1b[?7h\x1b[H" + std::string(80, 'x') + "Y",
       2,
       2,
       {{1, 80, "x"}, {2, 1, "Y"}}},
      {"a wrap at the bottom margin scrolls the region",
       kFilled + "\x1b[?7h\x1b[24;80HZ",
       1,
       24,
       {{1, 1, FilledRow(2)}, {23, 1, FilledRow(24).substr(0, 79) + "Z"}, {24, 1, kBlankRow}},
       {{1, 24, 0x17}}},
      {"BS moves left, not past column 1",
       "\x1b[HAB\bC\x1b[2;1H\bX",
       2,
       2,
       {{1, 1, "AC"}, {2, 1, "X"}}},
      {"HT to the next stop, at most column 80",
       "\x1b[H\tA\x1b[2;73H\tB\x1b[3;80H\tC",
       80,
       3,
       {{1, 9, "A"}, {2, 80, "B"}, {3, 80, "C"}}},
      {"LF, VT and FF move down in the same column",
       "\x1b[HA\nB\vC\fD",
       5,
       4,
       {{2, 2, "B"}, {3, 3, "C"}, {4, 4, "D"}}},
      {"newline mode: LF also returns",
       "\x1b[20h\x1b[HA\nB\x1b[20l\nC",
       3,
       3,
       {{2, 1, "B"}, {3, 2, "C"}}},
      {"CR returns to column 1", "\x1b[HAB\rC", 2, 1, {{1, 1, "CB"}}},
      {"other controls, XON and XOFF included, are passed over",
       std::string("\x1b[HA\x11\x13\x00\x05\x7f", 9) + "B",
       4,
       1,
       {{1, 1,
         "A\x7f"
         "B"}}},
      {"DEL and bytes 80-FF are shown as they are",
       "\x1b[H\x7f\x80\xb0\xff",
       5,
       1,
       {{1, 1, "\x7f\x80\xb0\xff"}}},
      {"BEL changes nothing on the screen", "\x1b[HA\aB", 3, 1, {{1, 1, "AB"}}},
  });
}

// The display has only a state and a screen to work on, so it counts bells for its caller. Two
// BELs in one text must count as two. RunCases does not compare this count.
TEST(Vt100Display, BellIsLeftForTheTerminalToRing) {
  Display d;
  VtPutText(d.vt, d.screen, "\a\a");
  EXPECT_EQ(d.vt.bellsPending, 2);
}

TEST(Vt100Display, CharacterSets) {
  // The 32 bytes from 5F to 7E are sent twice, first as graphics and then, after ESC ( B, as
  // ASCII. That fills 64 cells and leaves the cursor on column 65.
  std::string all;
  for (int b = 0x5F; b <= 0x7E; ++b) all += static_cast<char>(b);
  // A designation stays until it is replaced, while ESC N and ESC O cover one byte only: with
  // graphics in G0, the q after each is plain and the third q is a line again.
  RunCases({
      {"special graphics: the table",
       "\x1b(0\x1b[H" + all + "\x1b(B" + all,
       65,
       1,
       {{1, 1,
         "\x20\x04\xB1\x09\x0C\x0D\x0A\xF8\xF1\xFC\x0B\xD9\xBF\xDA\xC0\xC5"
         "\xC4\xC4\xC4\x2D\x5F\xC3\xB4\xC1\xC2\xB3\xF3\xF2\xE3\x91\x9C\xFA" +
             all}}},
      {"letters below 5F stay as they are", "\x1b(0\x1b[HAZ^", 4, 1, {{1, 1, "AZ^"}}},
      {"ESC ( 0 q draws a line; ESC ( B is ASCII again",
       "\x1b[H\x1b(0q\x1b(Bq",
       3,
       1,
       {{1, 1, "\xC4q"}}},
      {"SO shows G1, SI G0", "\x1b)0\x1b[Hq\x0eq\x0fq", 4, 1, {{1, 1, "q\xC4q"}}},
      {"a designation other than 0 is ASCII", "\x1b(0\x1b(A\x1b[Hq", 2, 1, {{1, 1, "q"}}},
      {"ESC N and ESC O show the next byte untranslated",
       "\x1b(0\x1b[H\x1bNq\x1bOqq",
       4,
       1,
       {{1, 1, "qq\xC4"}}},
  });
}

// The save and restore case changes everything between ESC 7 and ESC 8: it homes the cursor, turns
// reverse off, makes G1 ASCII and goes back to G0. The q after ESC 8 can come out as a reversed
// line at column 10 of row 5 only if all of that was restored.
TEST(Vt100Display, EscapeSequences) {
  // Several literals are broken right after \x1b, because a following 7, 8, D, E or c is a hex
  // digit and would be read as part of the escape.
  RunCases({
      {"ESC # x: x is dropped", "\x1b[H\x1b#8A", 2, 1, {{1, 1, "A "}}},
      {"ESC 7 and ESC 8: cursor, attribute and character sets",
       "\x1b[5;10H\x1b[7m\x1b)0\x0e\x1b"
       "7\x1b[H\x1b[0m\x1b)B\x0f\x1b"
       "8q",
       11,
       5,
       {{5, 10, "\xC4"}},
       {{10, 5, 0x70}}},
      {"ESC D indexes, scrolling at the bottom margin",
       kFilled + "\x1b[24;5H\x1b"
                 "D",
       5,
       24,
       {{1, 1, FilledRow(2)}, {23, 1, FilledRow(24)}, {24, 1, kBlankRow}}},
      {"ESC E: column 1 of the next row",
       "\x1b[3;5H\x1b"
       "EA",
       2,
       4,
       {{4, 1, "A"}}},
      {"ESC M scrolls down at the top margin",
       kFilled + "\x1b[1;5H\x1bM",
       5,
       1,
       {{1, 1, kBlankRow}, {2, 1, FilledRow(1)}, {24, 1, FilledRow(23)}}},
      {"ESC H sets a tab stop", "\x1b[1;4H\x1bH\x1b[H\tX", 5, 1, {{1, 4, "X"}}},
      {"ESC Z and ESC c are ignored",
       "\x1b[2;2H\x1b"
       "Z\x1b"
       "cA",
       3,
       2,
       {{2, 2, "A"}}},
      {"ESC = and ESC > change nothing shown", "\x1b[H\x1b=\x1b>A", 2, 1, {{1, 1, "A"}}},
      {"an unknown ESC x is ignored", "\x1b[H\x1bQA", 2, 1, {{1, 1, "A"}}},
  });
}

// A margin stops the cursor only when it moves towards it from inside the region or, going by
// these cases, not at all from outside. With rows 5 to 10 as the region, row 7 up 9 stops at 5,
// row 3 up 9 goes on to 1, and row 12 down 2 reaches 14.
TEST(Vt100Display, CursorMoves) {
  // A count of 0 moves by one: from row 5, up 2 and then up 0 ends on row 2.
  RunCases({
      {"up n; 0 means 1", "\x1b[5;5H\x1b[2A\x1b[0A", 5, 2, {}},
      {"down n", "\x1b[5;5H\x1b[3B", 5, 8, {}},
      {"right from column 78 stops at 80", "\x1b[1;78H\x1b[5C", 80, 1, {}},
      {"left stops at column 1", "\x1b[1;5H\x1b[9D", 1, 1, {}},
      {"up stops at the top margin", "\x1b[5;10r\x1b[7;1H\x1b[9A", 1, 5, {}},
      {"down stops at the bottom margin", "\x1b[5;10r\x1b[7;1H\x1b[9B", 1, 10, {}},
      {"above the region, up stops at row 1", "\x1b[5;10r\x1b[3;1H\x1b[9A", 1, 1, {}},
      {"below the region, down goes on to row 24, never back up",
       "\x1b[5;10r\x1b[12;1H\x1b[2B",
       1,
       14,
       {}},
      {"below the region, down stops at row 24", "\x1b[5;10r\x1b[12;1H\x1b[99B", 1, 24, {}},
      {"two parameters: the move is ignored", "\x1b[5;5H\x1b[1;2A\x1b[1;2C", 5, 5, {}},
  });
}

// An address outside the screen is dropped, not pulled back to the edge, so the cursor stays where
// it was and the next character lands there. This is what keeps a host that thinks it has 25 rows
// off the banner.
TEST(Vt100Display, Addressing) {
  // In origin mode, row 2 of the region 5 to 10 is screen row 5 + 2 - 1 = 6. Row 7 would be screen
  // row 11, below the region, so it is ignored.
  RunCases({
      {"none: home", "\x1b[5;5H\x1b[H", 1, 1, {}},
      {"0: home", "\x1b[5;5H\x1b[0H", 1, 1, {}},
      {"row;column from 1", "\x1b[3;7H", 7, 3, {}},
      {"0 counts as 1", "\x1b[0;7H", 7, 1, {}},
      {"a row alone: column 1", "\x1b[1;9H\x1b[4H", 1, 4, {}},
      {"f is the same as H", "\x1b[3;7f", 7, 3, {}},
      {"column above 80: ignored", "\x1b[2;2H\x1b[3;81H", 2, 2, {}},
      {"column 80 is the last", "\x1b[3;80H", 80, 3, {}},
      {"row below 24: ignored, nothing reaches row 25",
       "\x1b[2;2H\x1b[25;1HA",
       3,
       2,
       {{2, 2, "A"}}},
      {"origin mode: rows count from the top margin", "\x1b[5;10r\x1b[?6h\x1b[1;1H", 1, 5, {}},
      {"origin mode: below the region is ignored",
       "\x1b[5;10r\x1b[?6h\x1b[2;3H\x1b[7;1H",
       3,
       6,
       {}},
      {"origin mode off again: the whole screen", "\x1b[5;10r\x1b[?6h\x1b[?6l\x1b[1;1H", 1, 1, {}},
  });
}

// The cell under the cursor is erased in both directions. With the cursor on column 5, erasing
// forward keeps 4 cells and blanks 76, and erasing back blanks 5 and keeps the rest. The cursor
// itself does not move.
TEST(Vt100Display, Erasing) {
  // Erased cells take the current attribute (0x70 after m 7), but a row blanked by scrolling takes
  // the normal 0x17 even while reverse is on.
  RunCases({
      {"J 0: cursor to the end of row 24",
       kFilled + "\x1b[3;5H\x1b[J",
       5,
       3,
       {{2, 1, FilledRow(2)},
        {3, 1, FilledRow(3).substr(0, 4) + std::string(76, ' ')},
        {24, 1, kBlankRow}}},
      {"J 1: row 1 column 1 through the cursor",
       kFilled + "\x1b[3;5H\x1b[1J",
       5,
       3,
       {{1, 1, kBlankRow}, {3, 1, "     " + FilledRow(3).substr(5)}, {4, 1, FilledRow(4)}}},
      {"J 2: all 24 rows, the cursor stays",
       kFilled + "\x1b[3;5H\x1b[2J",
       5,
       3,
       {{1, 1, kBlankRow}, {24, 1, kBlankRow}}},
      {"K 0: to the end of the line",
       kFilled + "\x1b[3;5H\x1b[K",
       5,
       3,
       {{3, 1, FilledRow(3).substr(0, 4) + std::string(76, ' ')}, {4, 1, FilledRow(4)}}},
      {"K 1: from column 1 through the cursor",
       kFilled + "\x1b[3;5H\x1b[1K",
       5,
       3,
       {{3, 1, "     " + FilledRow(3).substr(5)}}},
      {"K 2: the whole line",
       kFilled + "\x1b[3;5H\x1b[2K",
       5,
       3,
       {{3, 1, kBlankRow}, {2, 1, FilledRow(2)}}},
      {"erasing writes the current attribute",
       "\x1b[3;5H\x1b[7m\x1b[K",
       5,
       3,
       {},
       {{5, 3, 0x70}, {80, 3, 0x70}, {4, 3, 0x17}}},
      {"multi-parameter J and K are ignored",
       kFilled + "\x1b[3;5H\x1b[2;2J\x1b[0;2K",
       5,
       3,
       {{3, 1, FilledRow(3)}, {24, 1, FilledRow(24)}}},
      {"scrolling blanks in the normal attribute",
       "\x1b[7m\x1b[24;1H\n",
       1,
       24,
       {},
       {{1, 24, 0x17}}},
  });
}

// With the stop at 9 cleared, HT from column 1 goes on to 17. With none left it goes to 80, and as
// auto-wrap is off the cursor stays there after the A.
TEST(Vt100Display, TabStops) {
  RunCases({
      {"g 0 clears the stop under the cursor", "\x1b[1;9H\x1b[0g\x1b[H\tA", 18, 1, {{1, 17, "A"}}},
      {"g 3 clears them all: HT goes to column 80", "\x1b[3g\x1b[H\tA", 80, 1, {{1, 80, "A"}}},
  });
}

// Sequences are taken whole or not at all: m, and h or l with 20, do nothing when given two
// parameters, where the private modes after ? accept several. A region whose top is not above its
// bottom leaves both the margins and the cursor alone.
TEST(Vt100Display, MarginsAttributesAndModes) {
  // For ? 6;7 h both modes must act: 1;80 addresses row 5, A fills column 80, and the wrap puts B
  // in column 1 of row 6. For a top of 30, which counts as 1, the region becomes 1 to 10, so down
  // 99 stops on row 10.
  RunCases({
      {"r sets the region and homes to its origin", "\x1b[3;3H\x1b[5;10r", 1, 1, {}},
      {"r in origin mode homes to the top margin", "\x1b[?6h\x1b[5;10r", 1, 5, {}},
      {"r scrolls only inside the region",
       kFilled + "\x1b[5;10r\x1b[10;1H\n",
       1,
       10,
       {{4, 1, FilledRow(4)},
        {5, 1, FilledRow(6)},
        {9, 1, FilledRow(10)},
        {10, 1, kBlankRow},
        {11, 1, FilledRow(11)}}},
      {"r with top not above bottom is ignored", "\x1b[3;3H\x1b[10;5r", 3, 3, {}},
      {"r values above 24 count as 1", "\x1b[30;10r\x1b[5;1H\x1b[99B", 1, 10, {}},
      {"r without parameters: the whole screen", "\x1b[5;10r\x1b[r\x1b[12;1H\x1b[99A", 1, 1, {}},
      {"m 7 and m 4 reverse, m 0 and m normal",
       "\x1b[H\x1b[7mA\x1b[0mB\x1b[4mC\x1b[mD",
       5,
       1,
       {},
       {{1, 1, 0x70}, {2, 1, 0x17}, {3, 1, 0x70}, {4, 1, 0x17}}},
      {"m with two parameters changes nothing", "\x1b[H\x1b[1;7mA", 2, 1, {}, {{1, 1, 0x17}}},
      {"m with another number changes nothing", "\x1b[H\x1b[7m\x1b[1mA", 2, 1, {}, {{1, 1, 0x70}}},
      {"? 7 h turns auto-wrap on, ? 7 l off",
       "\x1b[?7h\x1b[?7l\x1b[H" + std::string(81, 'x'),
       80,
       1,
       {{2, 1, " "}}},
      {"several modes at once", "\x1b[5;10r\x1b[?6;7h\x1b[1;80HAB", 2, 6, {{6, 1, "B"}}},
      {"h and l 20 with two parameters are ignored", "\x1b[20;1h\x1b[HA\nB", 3, 2, {{2, 2, "B"}}},
      {"R c n q y are ignored",
       "\x1b[2;2H\x1b[6n\x1b[c\x1b[1q\x1b[2;1y\x1b[1;1RA",
       3,
       2,
       {{2, 2, "A"}}},
      {"a private final other than h and l is ignored", "\x1b[2;2H\x1b[?5A\x1b[?2J", 2, 2, {}},
  });
}

// Sequences a host may send that this display does not have, or whose numbers run past any
// table: none of them may move the cursor off rows 1-24 or write past the screen.
TEST(Vt100Display, OutOfRangeInputStaysOnTheScreen) {
  // 4294967297 is 2^32 + 1. In a 32-bit counter it would wrap to 1 and the address would home the
  // cursor, so finding it still at 2,2 shows that it did not. The pair on the parameter limit puts
  // the 7 in seventeenth place, where it is dropped and auto-wrap stays off, and then in
  // sixteenth, where it counts.
  RunCases({
      {"an index below the region on row 24 stays there",
       kFilled + "\x1b[5;10r\x1b[24;3H\n\n",
       3,
       24,
       {{24, 1, FilledRow(24)}, {10, 1, FilledRow(10)}}},
      {"a wrap below the region on row 24 stays on row 24",
       kFilled + "\x1b[?7h\x1b[5;10r\x1b[24;80HXY",
       2,
       24,
       {{24, 1, "Y" + FilledRow(24).substr(1, 78) + "X"}}},
      {"a reverse index above the region on row 1 stays there",
       kFilled + "\x1b[5;10r\x1b[1;3H\x1bM",
       3,
       1,
       {{1, 1, FilledRow(1)}}},
      {"huge numbers saturate", "\x1b[5;5H\x1b[99999999999999999999999B", 5, 24, {}},
      {"huge addresses are ignored", "\x1b[2;2H\x1b[4294967297;4294967297H", 2, 2, {}},
      {"only the first sixteen parameters count",
       "\x1b[?" + Repeat("1;", 16) + "7h\x1b[H" + std::string(81, 'x'),
       80,
       1,
       {{2, 1, " "}}},
      {"the sixteenth still counts",
       "\x1b[?" + Repeat("1;", 15) + "7h\x1b[H" + std::string(81, 'x'),
       2,
       2,
       {{2, 1, "x"}}},
      {"hundreds of parameters", "\x1b[2;2H\x1b[" + Repeat("9;", 500) + "A", 2, 2, {}},
      {"modes a host sends that this display lacks",
       "\x1b[?25l\x1b[?1049h\x1b[?2004h\x1b[HA",
       2,
       1,
       {{1, 1, "A"}}},
  });
}

}  // namespace
