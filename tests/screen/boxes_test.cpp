#include "screen/boxes.h"

#include <gtest/gtest.h>

#include "screen/display.h"
#include "screen/keys.h"
#include "screen/status_line.h"
#include "screen/toolkit.h"
#include "screen/window_stack.h"
#include "support/screen_dump.h"
#include "support/test_session.h"

namespace {

struct BoxTest : ::testing::Test {
  TestSession t;
  Session& s = t.session;
  void SetUp() override { OpenWindow(s, 1, 1, 80, 24, 48, 7, false); }
};

// Frame columns of the box on the screen as presented while it was open.
std::pair<int, int> FrameColumns(const CellScreen& screen, int row) {
  int left = 0;
  int right = 0;
  for (int c = 1; c <= 80; ++c) {
    uint8_t ch = screen.At(c, row).ch;
    if (ch == 201 && left == 0) left = c;
    if (ch == 187) right = c;
  }
  return {left, right};
}

int TopFrameRow(const CellScreen& screen) {
  for (int r = 1; r <= 25; ++r)
    for (int c = 1; c <= 80; ++c)
      if (screen.At(c, r).ch == 201) return r;
  return 0;
}

}  // namespace

TEST_F(BoxTest, MessageBoxWidthFollowsTheWidestLineUpToSeventy) {
  const struct {
    size_t lineLength;
    std::string title;
    int width;
  } cases[] = {
      {10, "", 16},
      {70, "", 76},
      {75, "", 76},  // capped: the line is printed with 71 characters
      {5, "A rather long title", 27},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.lineLength) + " characters, title \"" + c.title + "\"");
    std::string line;
    for (size_t i = 0; i < c.lineLength; ++i) line += static_cast<char>('a' + i % 26);
    t.console.Keys({kEnter});
    MessageBox(s, c.title, line, "< ok >", 47, 47);
    const CellScreen& shown = t.console.shown;
    int top = TopFrameRow(shown);
    auto [left, right] = FrameColumns(shown, top);
    EXPECT_EQ(right - left + 1, c.width);
    EXPECT_EQ(left, 41 - c.width / 2);
    int printed = static_cast<int>(std::min<size_t>(c.lineLength, 71));
    EXPECT_EQ(ScreenRow(shown, top + 2, left + 3, left + 2 + printed), line.substr(0, 71));
    EXPECT_EQ(shown.At(left + 3 + printed, top + 2).ch, ' ');
  }
}

TEST_F(BoxTest, MessageBoxShowsLinesAndTheButtonInCapitalsThenPutsThePromptBack) {
  ShowPrompt(s, "Before");
  CellScreen before = s.cells;
  t.console.Keys({'x', kSpace});
  MessageBox(s, "Note", "first\rsecond line", "< ok >", 47, 0x40);
  const CellScreen& shown = t.console.shown;
  // widest 11, width 17 -> left 33; height 8 -> top 9; lines on rows 11, 12, button on 15
  EXPECT_EQ(ScreenRow(shown, 9, 33, 49), "\xC9\xCD\xCD\xCD\xCD Note \xCD\xCD\xCD\xCD\xCD\xBB");
  EXPECT_EQ(ScreenRow(shown, 11, 36, 40), "first");
  EXPECT_EQ(ScreenRow(shown, 12, 36, 46), "second line");
  int labelColumn = 34 + (11 + 4) / 2 - 3;
  EXPECT_EQ(ScreenRow(shown, 15, labelColumn, labelColumn + 5), "< OK >");
  EXPECT_EQ(AttrAt(shown, labelColumn, 15), 0x4F);
  EXPECT_EQ(ScreenRow(shown, 25, 2, 24), "Press Enter to continue");
  EXPECT_EQ(s.screen.statusPrompt, "Before");
  EXPECT_TRUE(s.cells.cells == before.cells);
  EXPECT_FALSE(t.console.ranDry);
}

TEST_F(BoxTest, MessageBoxClosesOnAClickOnItsButtonOnly) {
  // "< OK >" of a one-line box of "Hello": width 11 -> left 36, top 10; button row 15.
  int labelColumn = 37 + (5 + 4) / 2 - 3;
  t.console.Click(labelColumn - 1, 15);  // beside the button: the box stays
  t.console.Click(labelColumn + 2, 15);
  MessageBox(s, "", "Hello", "< OK >", 47, 47);
  EXPECT_FALSE(t.console.ranDry);
  EXPECT_TRUE(t.console.ScriptDone());
}

TEST_F(BoxTest, ErrorBoxTakesTheHelpCodeOutOfTheText) {
  t.console.Keys({kEnter});
  ErrorBox(s, "Device file XYZ.DEV not found~0566");
  EXPECT_EQ(s.run.helpItem, 566);
  const CellScreen& shown = t.console.shown;
  int top = TopFrameRow(shown);
  auto [left, right] = FrameColumns(shown, top);
  EXPECT_EQ(right - left + 1, 29 + 6);
  EXPECT_EQ(ScreenRow(shown, top + 2, left + 3, left + 32), "Device file XYZ.DEV not found ");
  EXPECT_EQ(AttrAt(shown, left + 3, top + 2), 79);
  EXPECT_EQ(ScreenRow(shown, 25, 69, 78), "< F1=Help ");
  EXPECT_EQ(t.console.bells, 1);
}

TEST_F(BoxTest, ErrorBoxWithoutAnOpenWindowWaitsInPendingMessage) {
  CloseWindow(s);
  ASSERT_EQ(s.screen.windowDepth, 0);
  ErrorBox(s, "Port not found~0512");
  EXPECT_EQ(s.run.pendingMessage, "Port not found~0512");
  EXPECT_EQ(t.console.bells, 0);
  EXPECT_EQ(t.console.presents, 0);
}

TEST_F(BoxTest, ConfirmBoxAnswers) {
  const struct {
    std::vector<int> keys;
    int defaultButton;
    int expected;
  } cases[] = {
      {{kEsc}, 1, 2},   {{kEsc}, 2, 2},           {{kEnter}, 1, 1},        {{kEnter}, 2, 2},
      {{kSpace}, 1, 1}, {{kRight, kEnter}, 1, 2}, {{kLeft, kEnter}, 2, 1}, {{kTab, kEnter}, 1, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("default " + std::to_string(c.defaultButton) + ", first key " +
                 std::to_string(c.keys.front()));
    for (int k : c.keys) t.console.Keys({k});
    EXPECT_EQ(ConfirmBox(s, "", "Are you sure?", "< OK >", "< Cancel >", 79, 71, c.defaultButton),
              c.expected);
    EXPECT_EQ(s.screen.windowDepth, 1);
    EXPECT_EQ(s.screen.screenSaveDepth, 0);
    EXPECT_EQ(s.screen.toolkit.navigationKeys[3], 0);
    EXPECT_EQ(s.screen.toolkit.navigationKeys[4], 0);
    EXPECT_FALSE(t.console.ranDry);
  }
}

TEST_F(BoxTest, ConfirmBoxGivesTheArrowSlotsBackToTheDialogBeneath) {
  SetNavigationKey(s, 3, kDown);
  SetNavigationKey(s, 4, kUp);
  t.console.Keys({kEsc});
  EXPECT_EQ(ConfirmBox(s, "", "Sure?", "< OK >", "< Cancel >", 79, 71, 1), 2);
  EXPECT_EQ(NavigationKey(s, 3), kDown);
  EXPECT_EQ(NavigationKey(s, 4), kUp);
}

TEST_F(BoxTest, ConfirmBoxPromptFollowsTheCurrentButtonAndAClickChooses) {
  ShowPrompt(s, "Main");
  CellScreen before = s.cells;
  // widest 31, width 37, left 23, top 10; button 2 at window column 70 / 3 - 3 = 20.
  t.console.Keys({kRight});
  t.console.Click(24 + 20 + 2, 15);
  EXPECT_EQ(ConfirmBox(s, "", "Are you sure you want to go on?", "< Yes >", "< No >", 79, 71, 1),
            2);
  EXPECT_EQ(ScreenRow(t.console.shown, 25, 2, 22), "Press Enter to cancel");
  EXPECT_TRUE(s.cells.cells == before.cells);
  EXPECT_EQ(s.screen.statusPrompt, "Main");
}

TEST(Beep, SoundsOnlyWhenSoundIsOn) {
  const struct {
    int kind;
    bool sound;
    int bells;
  } cases[] = {{1, true, 1},  {2, true, 1},  {3, true, 3},
               {1, false, 0}, {2, false, 0}, {3, false, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE("kind " + std::to_string(c.kind) + (c.sound ? " sound on" : " sound off"));
    TestSession t;
    t.session.options.soundEnabled = AsFlag(c.sound);
    Beep(t.session, c.kind);
    EXPECT_EQ(t.console.bells, c.bells);
  }
}

TEST(Beep, ErrorBoxIsSilentWithSoundOff) {
  TestSession t;
  t.session.options.soundEnabled = kFalse;
  OpenWindow(t.session, 1, 1, 80, 24, 48, 7, false);
  t.console.Keys({kEnter});
  ErrorBox(t.session, "Nothing to hear");
  EXPECT_EQ(t.console.bells, 0);
}

TEST(DisplayColours, EachDisplayTypeGetsItsColourSet) {
  const struct {
    int type;
    bool mono, cga;
    int frameBase, dialog, option20, option17;
  } cases[] = {{1, false, false, 48, 113, 8, 0},
               {2, false, true, 48, 113, 8, 1},
               {3, true, false, 16, 112, 7, 0},
               {4, true, true, 16, 112, 7, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE("display type " + std::to_string(c.type));
    TestSession t;
    t.session.options.displayType = static_cast<int16_t>(c.type);
    ApplyDisplayColours(t.session);
    const ScreenState& sc = t.session.screen;
    EXPECT_EQ(sc.monochromeDisplay, AsFlag(c.mono));
    EXPECT_EQ(sc.cgaDisplay, AsFlag(c.cga));
    EXPECT_EQ(sc.frameStyleBase, c.frameBase);
    EXPECT_EQ(sc.dialogColour, c.dialog);
    EXPECT_EQ(sc.listColour, c.dialog);
    EXPECT_EQ(sc.toolkit.options[20], c.option20);
    EXPECT_EQ(sc.toolkit.options[17], c.option17);
    EXPECT_EQ(sc.toolkit.options[3], c.dialog);
    EXPECT_EQ(sc.toolkit.options[1], 10);
  }
}

TEST_F(BoxTest, MonochromeDisplaysShowBoxesInBlackOnGrey) {
  s.options.displayType = 3;
  ApplyDisplayColours(s);
  t.console.Keys({kEnter});
  ErrorBox(s, "Mono");
  const CellScreen& shown = t.console.shown;
  int top = TopFrameRow(shown);
  auto [left, right] = FrameColumns(shown, top);
  EXPECT_EQ(AttrAt(shown, left + 3, top + 2), 112);
  EXPECT_EQ(AttrAt(shown, left, top), 112);
  (void)right;
}
