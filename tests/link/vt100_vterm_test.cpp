// Our VT100 display against libvterm (24 x 80, 8-bit bytes, not UTF-8), both fed the same
// bytes whole and split at every byte: characters (ours through the CP437 table), reverse
// video and the cursor. Rows where this display departs from a VT100 on purpose name the
// rule and check our own result instead.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "link/vt100_display.h"
#include "platform/cp437.h"

#ifdef CHIPMATE_HAVE_VTERM
#include <vterm.h>

namespace {

struct Shown {
  std::vector<char32_t> chars;  // 24 x 80
  std::vector<bool> reverse;
  int column = 0;  // 0-based
  int row = 0;
  bool operator==(const Shown&) const = default;
};

// Where the first difference lies, for the failure message.
std::string FirstDifference(const Shown& ours, const Shown& theirs) {
  if (ours.column != theirs.column || ours.row != theirs.row) {
    return "cursor ours " + std::to_string(ours.row + 1) + ";" + std::to_string(ours.column + 1) +
           " libvterm " + std::to_string(theirs.row + 1) + ";" + std::to_string(theirs.column + 1);
  }
  for (size_t i = 0; i < ours.chars.size(); ++i) {
    if (ours.chars[i] != theirs.chars[i] || ours.reverse[i] != theirs.reverse[i]) {
      return "cell " + std::to_string(i / 80 + 1) + ";" + std::to_string(i % 80 + 1) + " ours U+" +
             std::to_string(ours.chars[i]) + (ours.reverse[i] ? " reverse" : "") + " libvterm U+" +
             std::to_string(theirs.chars[i]) + (theirs.reverse[i] ? " reverse" : "");
    }
  }
  return "none";
}

Shown Ours(const std::string& input, size_t split) {
  CellScreen screen;
  VtState vt;
  VtInit(vt, screen, false, false);
  VtPutText(vt, screen, input.substr(0, split));
  VtState carried = vt;
  VtPutText(carried, screen, input.substr(split));
  Shown s;
  for (int row = 1; row <= 24; ++row) {
    for (int column = 1; column <= 80; ++column) {
      const Cell& c = screen.At(column, row);
      s.chars.push_back(Cp437ToUnicode(c.ch));
      s.reverse.push_back(c.attr == kVtReverse);
    }
  }
  s.column = screen.cursorColumn - 1;
  s.row = screen.cursorRow - 1;
  return s;
}

Shown Theirs(const std::string& input, size_t split) {
  VTerm* vt = vterm_new(24, 80);
  vterm_set_utf8(vt, 0);
  VTermScreen* screen = vterm_obtain_screen(vt);
  vterm_screen_reset(screen, 1);
  vterm_input_write(vt, input.data(), split);
  vterm_input_write(vt, input.data() + split, input.size() - split);
  Shown s;
  for (int row = 0; row < 24; ++row) {
    for (int column = 0; column < 80; ++column) {
      VTermScreenCell cell{};
      vterm_screen_get_cell(screen, VTermPos{row, column}, &cell);
      s.chars.push_back(cell.chars[0] == 0 ? U' ' : static_cast<char32_t>(cell.chars[0]));
      s.reverse.push_back(cell.attrs.reverse != 0);
    }
  }
  VTermPos cursor{};
  vterm_state_get_cursorpos(vterm_obtain_state(vt), &cursor);
  s.column = cursor.col;
  s.row = cursor.row;
  vterm_free(vt);
  return s;
}

// Both start from the same place with the same modes: home, auto-wrap off.
const std::string kSame = "\x1b[?7l\x1b[H";

struct Agreeing {
  const char* rule;
  std::string input;
};

const std::string kFill = [] {
  std::string out;
  for (int row = 1; row <= 24; ++row) {
    out += "\x1b[" + std::to_string(row) + ";1H";
    for (int i = 0; i < 79; ++i) out += static_cast<char>('!' + (row * 7 + i) % 90);
  }
  return out + "\x1b[H";
}();

const Agreeing kAgreeing[] = {
    {"text", "Hello, world"},
    {"CR LF and BS", "ab\r\ncd\bX\r\n\bY"},
    {"HT and tab stops set and cleared", "\tA\x1b[1;20H\x1bH\r\t\tB\x1b[3g\r\n\tC"},
    {"g 0 at a stop", "\x1b[1;9H\x1b[0g\r\tX"},
    {"LF, VT, FF", "a\nb\vc\fd"},
    {"newline mode", "\x1b[20ha\nb\x1b[20l\nc"},
    {"addressing", "\x1b[5;10HX\x1b[12;1fY\x1b[HZ\x1b[;5HW\x1b[3HV"},
    {"moves inside the screen", "\x1b[10;10H\x1b[3A\x1b[2B\x1b[4C\x1b[2D*\x1b[AB"},
    {"moves stop at the edges", "\x1b[5;5H\x1b[99A\x1b[99D*\x1b[99B\x1b[99C+"},
    {"erase in display 0, 1, 2", kFill + "\x1b[5;5H\x1b[J\x1b[3;3H\x1b[1J"},
    {"erase all", kFill + "\x1b[5;5H\x1b[2J"},
    {"erase in line 0, 1, 2", kFill + "\x1b[5;5H\x1b[K\x1b[6;6H\x1b[1K\x1b[7;7H\x1b[2K"},
    {"index and reverse index", kFill + "\x1b[24;1H\x1b"
                                        "D\x1b"
                                        "D\x1b[1;1H\x1bM"},
    {"next line",
     "ab\x1b"
     "Ecd"},
    {"scrolling region: LF at its bottom", kFill + "\x1b[5;10r\x1b[10;1H\n\nX"},
    {"scrolling region: reverse index at its top", kFill + "\x1b[5;10r\x1b[5;1H\x1bMX"},
    {"save and restore cursor and attribute",
     "\x1b[5;5H\x1b[7m\x1b"
     "7\x1b[0m\x1b[H\x1b"
     "8A"},
    {"reverse video on and off", "a\x1b[7mb\x1b[0mc\x1b[7md\x1b[me"},
    {"special graphics that agree: lines and corners", "\x1b(0jklmnqtuvwx\x1b(Bjklmnqtuvwx"},
    {"G1 through SO and SI", "\x1b)0q\x0eq\x0fq"},
    {"origin mode with addressing", "\x1b[5;10r\x1b[?6h\x1b[2;3HX\x1b[?6l\x1b[2;3HY"},
    {"auto-wrap off overwrites column 80", "\x1b[1;79Habcd"},
    {"auto-wrap on wraps", "\x1b[?7h\x1b[1;79Habcd"},
    {"controls passed over",
     "a\x05\x06\x11\x13\x1c"
     "b"},
    {"unknown private modes", "\x1b[?25l\x1b[?1049ha\x1b[?2004h"},
    {"huge parameters", "\x1b[99999999999999999999B\x1b[99999999999999999999C"},
    // libvterm itself fails on more than 16 parameters, so it is given no more than that.
    {"many parameters", "\x1b[5;5H\x1b[1;2;3;4;5;6;8;9;10;11;12;13;14;15;16;0m*"},
    {"keypad modes", "\x1b=a\x1b>b"},
};

TEST(Vt100AgainstLibvterm, AgreeOnEveryRuleItShares) {
  for (const Agreeing& row : kAgreeing) {
    SCOPED_TRACE(row.rule);
    const std::string input = kSame + row.input;
    for (size_t split = 0; split <= input.size(); ++split) {
      Shown ours = Ours(input, split);
      Shown theirs = Theirs(input, split);
      if (!(ours == theirs)) {
        ADD_FAILURE() << "split at " << split << ": " << FirstDifference(ours, theirs);
        break;
      }
    }
  }
}

struct Departing {
  const char* rule;
  std::string input;
  int column;  // our cursor, 1-based
  int row;
  int checkColumn;  // and one cell of ours: its character and whether it is reverse
  int checkRow;
  char32_t shows;
  bool reverse;
};

const Departing kDeparting[] = {
    {"start at column 1 of row 24, not at home", "A", 2, 24, 1, 24, U'A', false},
    {"immediate wrap: CR after a full row starts the next row, not this one",
     "\x1b[?7h\x1b[H" + std::string(80, 'x') + "\rY", 2, 2, 1, 2, U'Y', false},
    {"m takes exactly one parameter", "\x1b[H\x1b[0;7mA", 2, 1, 1, 1, U'A', false},
    {"m 4 is reverse video", "\x1b[H\x1b[4mA", 2, 1, 1, 1, U'A', true},
    {"H beyond column 80 is ignored, not clamped", "\x1b[3;3H\x1b[5;99H", 3, 3, 3, 3, U' ', false},
    {"H below row 24 is ignored, not clamped", "\x1b[3;3H\x1b[99;5H", 3, 3, 3, 3, U' ', false},
    {"r values above 24 count as 1", "\x1b[30;10r\x1b[5;1H\x1b[99B", 1, 10, 1, 10, U' ', false},
    {"DEL is shown", "\x1b[H\x7f", 2, 1, 1, 1, Cp437ToUnicode(0x7F), false},
    {"bytes 80-FF are shown", "\x1b[H\x9b\xc4", 3, 1, 2, 1, U'\u2500', false},
    {"ESC # 8 is dropped, not a screen test", "\x1b[H\x1b#8", 1, 1, 5, 5, U' ', false},
    {"ESC c is ignored, not a reset",
     "\x1b[H\x1b[7mA\x1b"
     "cB",
     3, 1, 2, 1, U'B', true},
    {"special graphics: 60 is a diamond of the PC set", "\x1b[H\x1b(0`", 2, 1, 1, 1, U'\u2666',
     false},
    {"special graphics: 5F is a blank", "\x1b[H\x1b(0_", 2, 1, 1, 1, U' ', false},
    {"special graphics: 6F and 70 are the middle line", "\x1b[H\x1b(0op", 3, 1, 2, 1, U'\u2500',
     false},
    {"a control inside a sequence ends it", "\x1b[H\x1b[2\rA", 2, 1, 1, 1, U'A', false},
    {"origin mode does not move the cursor", "\x1b[5;10r\x1b[3;3H\x1b[?6h", 3, 3, 3, 3, U' ',
     false},
    {"moves stop at the margins of the scrolling region", "\x1b[5;10r\x1b[7;1H\x1b[9A*\x1b[9B+", 3,
     10, 1, 5, U'*', false},
    {"a multi-parameter move is ignored", "\x1b[5;5H\x1b[1;2A", 5, 5, 5, 5, U' ', false},
};

TEST(Vt100AgainstLibvterm, DepartsWhereItsOwnRulesSay) {
  for (const Departing& row : kDeparting) {
    SCOPED_TRACE(row.rule);
    for (size_t split = 0; split <= row.input.size(); ++split) {
      Shown ours = Ours(row.input, split);
      EXPECT_EQ(ours.column + 1, row.column);
      EXPECT_EQ(ours.row + 1, row.row);
      const size_t at = static_cast<size_t>((row.checkRow - 1) * 80 + row.checkColumn - 1);
      EXPECT_EQ(static_cast<uint32_t>(ours.chars[at]), static_cast<uint32_t>(row.shows));
      EXPECT_EQ(ours.reverse[at], row.reverse);
      // The rule is a real departure: libvterm, fed the same, shows something else.
      if (split == 0) {
        EXPECT_FALSE(ours == Theirs(row.input, split));
      }
      if (HasFailure()) return;
    }
  }
}

}  // namespace

#else

TEST(Vt100AgainstLibvterm, NeedsLibvterm) {
  GTEST_SKIP() << "libvterm-dev is not installed (scripts/deps.sh installs it)";
}

#endif
