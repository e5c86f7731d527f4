/*
 * Checks row 25 of the cell screen after each call: the prompt fills columns 1 to 65 and the help
 * marker columns 66 to 80. The session also remembers the prompt text, uncut, and a repeated text
 * is not drawn again.
 */
#include "screen/status_line.h"

#include <gtest/gtest.h>

#include "support/screen_dump.h"
#include "support/test_session.h"

// The leading space leaves 64 cells for text. A prompt of 64 characters just fits; one of 65 shows
// its first 63 and then character 16 in column 65.
TEST(ShowPrompt, FitsTheTextIntoSixtyFiveCellsWithTheLeadingSpace) {
  const struct {
    size_t length;
    bool cut;
  } cases[] = {{1, false}, {10, false}, {63, false}, {64, false}, {65, true}, {90, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE("prompt of " + std::to_string(c.length) + " characters");
    TestSession t;
    std::string text;
    for (size_t i = 0; i < c.length; ++i) text += static_cast<char>('a' + i % 26);
    ShowPrompt(t.session, text);
    const CellScreen& s = t.session.cells;
    EXPECT_EQ(s.At(1, 25).ch, ' ');
    if (c.cut) {
      EXPECT_EQ(ScreenRow(s, 25, 2, 64), text.substr(0, 63));
      EXPECT_EQ(s.At(65, 25).ch, 16);
    } else {
      std::string padded = text;
      padded.resize(64, ' ');
      EXPECT_EQ(ScreenRow(s, 25, 2, 65), padded);
    }
    for (int col = 1; col <= 65; ++col) EXPECT_EQ(AttrAt(s, col, 25), 30) << "column " << col;
    EXPECT_EQ(s.At(66, 25), Cell{}) << "the prompt stops at column 65";
    EXPECT_EQ(t.session.screen.statusPrompt, text);
  }
}

TEST(ShowPrompt, TheSameTextIsNotPrintedAgain) {
  TestSession t;
  ShowPrompt(t.session, "Press Enter to continue");
  // Overwrites one cell behind ShowPrompt's back, so that a reprint would show. The X survives the
  // same text and gives way to a different one.
  t.session.cells.At(3, 25).ch = 'X';
  ShowPrompt(t.session, "Press Enter to continue");
  EXPECT_EQ(t.session.cells.At(3, 25).ch, 'X');
  ShowPrompt(t.session, "Other");
  EXPECT_EQ(ScreenRow(t.session.cells, 25, 1, 7), " Other ");
}

TEST(HelpMarker, ShowsAndHidesTheMarkerAtTheRightEnd) {
  TestSession t;
  ShowHelpMarker(t.session);
  EXPECT_EQ(ScreenRow(t.session.cells, 25, 66, 80), "   < F1=Help > ");
  EXPECT_EQ(AttrAt(t.session.cells, 70, 25), 30);
  HideHelpMarker(t.session);
  EXPECT_EQ(ScreenRow(t.session.cells, 25, 66, 80), "               ");
}
