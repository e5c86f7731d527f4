// The renderer's bytes replayed by libvterm (80 x 25, UTF-8, autowrap off): after every frame
// of a random sequence each cell shows the screen's glyph, and the colours, bold and reverse
// video its attribute's full SGR set gives on a fresh libvterm (of a blank, what shows: its
// background, or in reverse video its foreground), for each colour profile, with and without
// REP, ECH and EL (libvterm erases in the current colours, as bce says).
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "platform/cp437.h"
#include "platform/terminal_renderer.h"

#ifdef CHIPMATE_HAVE_VTERM
#include <vterm.h>

namespace {

struct Look {
  int fg = -1, bg = -1;  // palette index, -1 the terminal's default
  bool bold = false, reverse = false;
  bool operator==(const Look&) const = default;
};

class Vterm {
 public:
  Vterm() : vt_(vterm_new(25, 80)) {
    vterm_set_utf8(vt_, 1);
    screen_ = vterm_obtain_screen(vt_);
    vterm_screen_reset(screen_, 1);
    Feed("\x1b[?7l");
  }
  ~Vterm() { vterm_free(vt_); }
  Vterm(const Vterm&) = delete;
  Vterm& operator=(const Vterm&) = delete;

  void Feed(const std::string& bytes) { vterm_input_write(vt_, bytes.data(), bytes.size()); }

  VTermScreenCell CellAt(int column, int row) const {
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &cell);
    return cell;
  }

  Look LookAt(int column, int row) const {
    VTermScreenCell cell = CellAt(column, row);
    Look look;
    if (!VTERM_COLOR_IS_DEFAULT_FG(&cell.fg) && VTERM_COLOR_IS_INDEXED(&cell.fg))
      look.fg = cell.fg.indexed.idx;
    if (!VTERM_COLOR_IS_DEFAULT_BG(&cell.bg) && VTERM_COLOR_IS_INDEXED(&cell.bg))
      look.bg = cell.bg.indexed.idx;
    look.bold = cell.attrs.bold != 0;
    look.reverse = cell.attrs.reverse != 0;
    return look;
  }

  VTermPos Cursor() const {
    VTermPos pos{};
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
    return pos;
  }

 private:
  VTerm* vt_;
  VTermScreen* screen_;
};

bool LooksAlike(const Look& shown, const Look& want, bool blank) {
  if (!blank) return shown == want;
  return shown.reverse == want.reverse &&
         (want.reverse ? shown.fg == want.fg : shown.bg == want.bg);
}

Look ExpectedLook(const TerminalProfile& profile, uint8_t attr) {
  Vterm fresh;
  fresh.Feed(AttributeSgr(profile, attr) + "x");
  return fresh.LookAt(1, 1);
}

TEST(TerminalRendererVterm, EveryFrameShowsTheScreenOnLibvterm) {
  using C = TerminalProfile::Colours;
  struct Setup {
    C colours;
    bool runs;  // REP, ECH, EL and bce
  };
  for (Setup setup : {Setup{C::kSixteen, false}, Setup{C::kEight, false}, Setup{C::kNone, false},
                      Setup{C::kSixteen, true}, Setup{C::kNone, true}}) {
    SCOPED_TRACE(static_cast<int>(setup.colours) * 10 + setup.runs);
    TerminalProfile profile;
    profile.colours = setup.colours;
    profile.repeat = profile.eraseCharacters = profile.eraseLine = setup.runs;
    profile.backgroundErase = setup.runs;
    std::array<Look, 256> looks;
    for (int a = 0; a < 256; ++a) looks[a] = ExpectedLook(profile, static_cast<uint8_t>(a));
    std::mt19937 random(7);
    std::uniform_int_distribution<int> byte(0, 255), nibble(0, 15);
    std::uniform_int_distribution<int> column(1, 80), row(1, 25), count(0, 60);
    CellScreen screen;
    RenderState state;
    Vterm terminal;
    for (int frame = 0; frame < 120; ++frame) {
      std::string out;
      RenderScreen(state, profile, screen, out);
      terminal.Feed(out);
      for (int r = 1; r <= 25; ++r) {
        for (int c = 1; c <= 80; ++c) {
          const Cell& cell = screen.At(c, r);
          VTermScreenCell shown = terminal.CellAt(c, r);
          char32_t glyph = shown.chars[0] == 0 ? U' ' : static_cast<char32_t>(shown.chars[0]);
          ASSERT_EQ(glyph, Cp437ToUnicode(cell.ch)) << "frame " << frame << " at " << c << "," << r;
          ASSERT_TRUE(LooksAlike(terminal.LookAt(c, r), looks[cell.attr], glyph == U' '))
              << "frame " << frame << " at " << c << "," << r << " attribute " << int(cell.attr);
        }
      }
      if (screen.cursorVisible) {
        EXPECT_EQ(terminal.Cursor().col + 1, screen.cursorColumn);
        EXPECT_EQ(terminal.Cursor().row + 1, screen.cursorRow);
      }
      // Runs of new cells on a row, scattered cells, and runs whose colour alone changes.
      int r = row(random), c = column(random), changes = count(random);
      for (int i = 0; i < changes; ++i) {
        Cell& target = frame % 3 == 1 ? screen.At(column(random), row(random))
                                      : screen.At(std::min(80, c + i), r);
        if (frame % 3 == 2) {
          target.attr =
              static_cast<uint8_t>(frame % 2 ? (target.attr & 0xF0) | nibble(random)
                                             : (target.attr & 0x0F) | nibble(random) << 4);
        } else {
          target = Cell{static_cast<uint8_t>(byte(random)), static_cast<uint8_t>(byte(random))};
        }
      }
      // Now and then a run of one cell (a frame line, a dialog's blanks), at times to the end
      // of the row.
      if (frame % 5 == 4) {
        const uint8_t glyphs[] = {' ', 205, 177};
        Cell fill{glyphs[byte(random) % 3], static_cast<uint8_t>(byte(random))};
        for (int i = c; i <= (frame % 2 ? 80 : std::min(80, c + changes)); ++i)
          screen.At(i, r) = fill;
      }
      screen.cursorVisible = frame % 4 != 0;
      screen.cursorColumn = column(random);
      screen.cursorRow = row(random);
      if (frame % 40 == 39) ForgetRenderedScreen(state);
    }
  }
}

}  // namespace

#endif
