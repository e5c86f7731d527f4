// The real program in a real terminal (tmux): what a person would see, and that the terminal
// is given back as it was found.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <fstream>

#include "e2e/program_pane.h"
#include "e2e/tmux_session.h"

namespace {

// Runs the built program in a tmux pane and judges it by the pane's text, colours and terminal
// flags. Apart from the signal test, a test calls StartProgram, waits for text that proves the
// screen is drawn, acts on it if needed, and ends with ExpectTerminalGivenBack and the exit status
// it expects. The waits matter because the program runs in its own process: a key or a capture
// sent too early would meet a half-drawn screen.
class TerminalEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip in SetUp keeps the test body from running, so a machine without tmux or without a
    // built program reports skips, not failures.
    if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
    struct stat st {};
    if (stat(ProgramPath().c_str(), &st) != 0) GTEST_SKIP() << "no program at " << ProgramPath();
  }

  void StartProgram(int columns = 80, int rows = 25, const std::string& environment = "") {
    // A failed ASSERT leaves only this helper, not the calling test; the ASSERT_TRUE on WaitFor
    // that follows each call is what ends the test then.
    ASSERT_TRUE(tmux.Start(columns, rows, ProgramPaneScript(tmux.Dir(), environment)));
  }

  // The leading :: picks the free function; without it the name would find this one-argument
  // member and not compile.
  void ExpectTerminalGivenBack(const std::string& status) {
    ::ExpectTerminalGivenBack(tmux, status);
  }

  // The start-up box about the missing setup file first, then Exit from the Exit menu.
  void ExitTheProgram() { tmux.SendKeys({"Escape", "M-x", "Enter"}); }

  // GoogleTest builds a new fixture for each test, so each has its own server and directory,
  // removed by the session's destructor.
  TmuxSession tmux;
};

TEST_F(TerminalEndToEnd, DrawsFramesShadesAndColoursThenEscRestoresTheTerminal) {
  StartProgram();
  ASSERT_TRUE(tmux.WaitFor("Error reading setup file CM.SET- defaults installed"))
      << tmux.Capture();
  std::string screen = tmux.Capture();
  EXPECT_NE(screen.find("\u2554\u2550\u2550\u2550"), std::string::npos) << screen;  // frame top
  EXPECT_NE(screen.find("System Status"), std::string::npos) << screen;
  EXPECT_NE(screen.find("\u2592\u2592\u2592\u2592"), std::string::npos) << screen;

  // Colours come back as terminal numbers, where blue is 4, while in the attribute byte blue is 1.
  // Attribute 30 is 0x1E: background 1 becomes 4, and foreground 14 (bright yellow) becomes 8 + 3
  // = 11.
  auto rows = ParseColouredCapture(tmux.Capture(true));
  // The sizes are asserted first because indexing a missing row or cell below would be undefined
  // behaviour.
  ASSERT_GE(rows.size(), 25u);
  ASSERT_GE(rows[0].size(), 40u);
  ASSERT_GE(rows[1].size(), 1u);
  ASSERT_GE(rows[24].size(), 2u);
  ASSERT_GE(rows[2].size(), 1u);
  EXPECT_EQ(rows[0][2].glyph, "h");  // " Chipmate" on the title line, attribute 23
  EXPECT_EQ(rows[0][2].fg, 7);
  EXPECT_EQ(rows[0][2].bg, 4);
  EXPECT_EQ(rows[2][0].glyph, "\u2592");  // the desktop, attribute 23: grey on blue
  EXPECT_EQ(rows[2][0].fg, 7);
  EXPECT_EQ(rows[2][0].bg, 4);
  EXPECT_EQ(rows[24][1].glyph, "P");  // "Press Enter to continue", attribute 30: yellow on blue
  EXPECT_EQ(rows[24][1].fg, 11);
  EXPECT_EQ(rows[24][1].bg, 4);

  ExitTheProgram();
  ExpectTerminalGivenBack("0");
}

TEST_F(TerminalEndToEnd, AltXExitsAndOtherControlKeysDoNot) {
  StartProgram();
  ASSERT_TRUE(tmux.WaitFor("Chipmate 6.10")) << tmux.Capture();
  tmux.SendKeys({"Escape"});
  // A check that something does not happen has to wait out its whole time, so this costs half a
  // second on every passing run.
  EXPECT_FALSE(tmux.WaitFor("after-chipmate", 0.5));
  EXPECT_NE(tmux.Capture().find("Chipmate 6.10"), std::string::npos);
  tmux.SendKeys({"M-x", "Enter"});
  ExpectTerminalGivenBack("0");
}

TEST_F(TerminalEndToEnd, CtrlCCtrlZAndCtrlBackslashAreKeysNotSignals) {
  StartProgram();
  ASSERT_TRUE(tmux.WaitFor("Error reading setup file CM.SET")) << tmux.Capture();
  tmux.SendKeys({"Escape"});
  // WaitGone succeeds on the first capture without the text, so it proves the box closed only
  // because the WaitFor above saw it open.
  ASSERT_TRUE(tmux.WaitGone("Error reading setup file CM.SET")) << tmux.Capture();
  // Ctrl-C is the accelerator of "Create File from RAM...", which first needs the programmer:
  // without the error messages it says it cannot go on.
  tmux.SendKeys({"C-c"});
  EXPECT_TRUE(tmux.WaitFor("cannot operate programmer")) << tmux.Capture();
  tmux.SendKeys({"Escape"});
  EXPECT_TRUE(tmux.WaitGone("cannot operate programmer")) << tmux.Capture();
  tmux.SendKeys({"C-z"});
  tmux.SendKeys({"C-\\"});
  EXPECT_FALSE(tmux.WaitFor("after-chipmate", 0.5)) << tmux.Capture();
  EXPECT_NE(tmux.Capture().find("Chipmate 6.10"), std::string::npos) << tmux.Capture();
  // Still on the alternate screen, so the program has neither ended nor handed the terminal back.
  EXPECT_EQ(tmux.Format("#{alternate_on}"), "1");
  tmux.SendKeys({"Escape"});
  tmux.SendKeys({"Escape"});
  tmux.SendKeys({"Escape"});
  tmux.SendKeys({"M-x", "Enter"});
  ExpectTerminalGivenBack("0");
}

TEST_F(TerminalEndToEnd, NoColorGivesAMonochromeScreen) {
  StartProgram(80, 25, "NO_COLOR=1");
  ASSERT_TRUE(tmux.WaitFor("Chipmate 6.10")) << tmux.Capture();
  auto rows = ParseColouredCapture(tmux.Capture(true));
  // An empty capture parses to a single empty row, so asking for two keeps the loop from passing
  // with nothing to check.
  ASSERT_GE(rows.size(), 2u);
  for (size_t r = 0; r < rows.size(); ++r) {
    for (const CapturedCell& cell : rows[r]) {
      // -1 is the terminal's default colour. ASSERT stops at the first coloured cell instead of
      // reporting up to 80 x 25 = 2000 of them.
      ASSERT_EQ(cell.fg, -1) << "row " << r + 1;
      ASSERT_EQ(cell.bg, -1) << "row " << r + 1;
    }
  }
  ExitTheProgram();
  ExpectTerminalGivenBack("0");
}

TEST_F(TerminalEndToEnd, OutsideAUtf8LocaleFramesUseTheLineDrawingSet) {
  StartProgram(80, 25, "LANG=C LC_ALL=C");
  ASSERT_TRUE(tmux.WaitFor("Chipmate 6.10")) << tmux.Capture();
  // tmux keeps line-drawing cells as their VT100 letters and marks them with shift-out in
  // a capture with attributes.
  std::string plain = tmux.Capture();
  EXPECT_NE(plain.find("lqqq"), std::string::npos) << plain;
  // The loop variable is unsigned because a plain char may be signed, and a UTF-8 byte would then
  // be negative and pass.
  for (unsigned char c : plain) ASSERT_LT(c, 0x80) << plain;  // no UTF-8 was sent
  std::string coloured = tmux.Capture(true);
  size_t shiftOut = coloured.find('\x0e');
  ASSERT_NE(shiftOut, std::string::npos) << coloured;
  EXPECT_NE(coloured.find_first_of("lqkxmj", shiftOut), std::string::npos);
  ExitTheProgram();
  ExpectTerminalGivenBack("0");
}

TEST_F(TerminalEndToEnd, TooSmallTerminalGetsAMessageNamingBothSizes) {
  StartProgram(80, 24);
  // The newline is a real line break, since Capture joins lines that tmux wrapped: "Please" ends
  // at column 74, and " enlarge" would run to 82, past the 80 columns.
  ASSERT_TRUE(
      tmux.WaitFor("Chipmate needs a terminal of at least 80 x 25; this one is 80 x 24. "
                   "Please\nenlarge it."))
      << tmux.Capture();
  // No key is sent: the program has to end by itself, with status 1.
  ExpectTerminalGivenBack("1");
}

TEST_F(TerminalEndToEnd, ShrinkingShowsTheMessageAndEnlargingRedrawsEverything) {
  StartProgram();
  ASSERT_TRUE(tmux.WaitFor("Chipmate 6.10")) << tmux.Capture();
  tmux.Resize(80, 24);
  ASSERT_TRUE(tmux.WaitFor("this one is 80 x 24")) << tmux.Capture();
  // The message must replace the old screen, not be drawn over it.
  EXPECT_EQ(tmux.Capture().find("Chipmate 6.10"), std::string::npos);
  tmux.Resize(100, 30);
  ASSERT_TRUE(tmux.WaitFor("Chipmate 6.10")) << tmux.Capture();
  std::string screen = tmux.Capture();
  // The title alone could return over leftovers of the message, so its last words must be gone and
  // the frame's bottom edge drawn again.
  EXPECT_EQ(screen.find("enlarge"), std::string::npos) << screen;
  EXPECT_NE(screen.find("\u255A\u2550\u2550"), std::string::npos) << screen;  // frame bottom
  ExitTheProgram();
  ExpectTerminalGivenBack("0");
}

struct SignalCase {
  int signal;
  std::string status;  // 128 + the signal, as the shell reports it
  // A sanitizer build reports a crash signal itself and ends with status 1.
  bool sanitizerMayReport;
};

// Takes the text between the marker and the next space: "after-chipmate rc=143 " gives "143".
// Returns an empty string when the marker is not on the screen, which equals none of the expected
// statuses.
std::string ReportedStatus(const std::string& screen) {
  const std::string marker = "after-chipmate rc=";
  size_t at = screen.find(marker);
  if (at == std::string::npos) return "";
  size_t start = at + marker.size();
  return screen.substr(start, screen.find(' ', start) - start);
}

TEST_F(TerminalEndToEnd, EndingAndCrashSignalsRestoreTheTerminal) {
  const SignalCase cases[] = {{SIGTERM, "143", false},
                              {SIGHUP, "129", false},
                              {SIGSEGV, "139", true},
                              {SIGABRT, "134", false}};
  for (const SignalCase& c : cases) {
    SCOPED_TRACE(c.signal);
    // Each signal ends the program, so every case needs a session of its own; the fixture's is
    // never started here.
    TmuxSession session;
    ASSERT_TRUE(session.Start(80, 25, ProgramPaneScript(session.Dir())));
    ASSERT_TRUE(session.WaitFor("Chipmate 6.10")) << session.Capture();
    int pid = 0;
    std::ifstream(session.Dir() + "/pid") >> pid;
    // pid stays 0 if the file cannot be read, and kill with 0 would signal this test's own process
    // group.
    ASSERT_GT(pid, 0);
    kill(pid, c.signal);
    ASSERT_TRUE(session.WaitFor("after-chipmate rc=")) << session.Capture();
    std::string screen = session.Capture();
    std::string status = ReportedStatus(screen);
    EXPECT_TRUE(status == c.status || (c.sanitizerMayReport && status == "1")) << screen;
    EXPECT_NE(screen.find("tty-same=yes"), std::string::npos) << screen;
    EXPECT_EQ(screen.find("Chipmate 6.10"), std::string::npos) << screen;
    // The three flags print as one string: alternate screen off, cursor visible, mouse reporting
    // off.
    EXPECT_EQ(session.Format("#{alternate_on}#{cursor_flag}#{mouse_any_flag}"), "010");
  }
}

}  // namespace
