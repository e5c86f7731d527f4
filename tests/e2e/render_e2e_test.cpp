// The same user steps in tmux under two terminal names: tmux-256color, whose terminfo has no
// REP, ECH or bce, so every cell is drawn glyph by glyph, and xterm-256color, which has them
// all, so runs go as REP and blanks as ECH and EL (tmux carries them out). After each step the
// two panes must show the same glyphs and colours (a blank's foreground does not show).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "e2e/program_pane.h"
#include "e2e/tmux_session.h"

namespace {

struct Step {
  std::vector<std::string> keys;
  const char* shows;  // waited for before the pane is read
  const char* what;
};

// A new user's start, a pull-down and its highlight moving, the Programmer Type dialog opening
// over the open Options menu, and the desktop coming back when it closes.
const Step kSteps[] = {
    {{"Escape"}, "Select menu with Alt+highlighted letter", "desktop"},
    {{"M-s"}, "Select Device...      ^D", "Setup pull-down"},
    {{"Down"}, "Select device operation(s)", "highlight moved"},
    {{"Escape", "M-o"}, "Programmer Type...", "Options pull-down"},
    {{"Enter"}, "Omnix Gangset", "Programmer Type dialog"},
    {{"Escape"}, "Select menu with Alt+highlighted letter", "dialog closed"},
};

using Pane = std::vector<std::vector<CapturedCell>>;

// Runs the steps under TERM=`term`, reading the pane after each.
std::vector<Pane> RunSteps(const std::string& term) {
  std::vector<Pane> panes;
  TmuxSession tmux;
  std::string environment =
      "TERM=" + term + " CMFILES=" + std::string(CHIPMATE_BINARY_DIR) + "/data";
  if (!tmux.Start(80, 25, ProgramPaneScript(tmux.Dir(), environment))) {
    ADD_FAILURE() << "tmux did not start";
    return panes;
  }
  if (!tmux.WaitFor("Error reading setup file CM.SET- defaults installed")) {
    ADD_FAILURE() << term << ": no start-up message\n" << tmux.Capture();
    return panes;
  }
  for (const Step& step : kSteps) {
    tmux.SendKeys(step.keys);
    if (!tmux.WaitFor(step.shows)) {
      ADD_FAILURE() << term << ", " << step.what << ": not shown\n" << tmux.Capture();
      return panes;
    }
    // The frame is written whole before the pane is read: one more look after a short wait.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    panes.push_back(ParseColouredCapture(tmux.Capture(true)));
  }
  tmux.SendKeys({"M-x", "Enter"});
  ExpectTerminalGivenBack(tmux, "0");
  return panes;
}

CapturedCell CellAt(const Pane& pane, size_t row, size_t column) {
  if (row < pane.size() && column < pane[row].size()) return pane[row][column];
  return CapturedCell{" ", -1, -1};
}

class RenderEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
    struct stat st {};
    if (stat(ProgramPath().c_str(), &st) != 0) GTEST_SKIP() << "no program at " << ProgramPath();
  }
};

TEST_F(RenderEndToEnd, RunsSentAsRepeatsAndErasesShowWhatGlyphByGlyphShows) {
  std::vector<Pane> plain = RunSteps("tmux-256color");
  std::vector<Pane> runs = RunSteps("xterm-256color");
  ASSERT_EQ(plain.size(), std::size(kSteps));
  ASSERT_EQ(runs.size(), std::size(kSteps));
  for (size_t s = 0; s < std::size(kSteps); ++s) {
    SCOPED_TRACE(kSteps[s].what);
    int differing = 0;
    for (size_t row = 0; row < 25; ++row) {
      for (size_t column = 0; column < 80; ++column) {
        CapturedCell a = CellAt(plain[s], row, column), b = CellAt(runs[s], row, column);
        bool blank = a.glyph == " " && b.glyph == " ";
        bool same = a.glyph == b.glyph && a.bg == b.bg && (blank || a.fg == b.fg);
        if (!same && differing++ < 5) {
          ADD_FAILURE() << "row " << row + 1 << " column " << column + 1 << ": '" << a.glyph << "' "
                        << a.fg << "/" << a.bg << " against '" << b.glyph << "' " << b.fg << "/"
                        << b.bg;
        }
      }
    }
    EXPECT_EQ(differing, 0);
  }
}

}  // namespace
