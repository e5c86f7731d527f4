// Golden screens: the whole cell screen as a text file in tests/fixtures/ holding the 25 text
// rows (CP437 shown as UTF-8), 25 rows of one letter per attribute, and the letters' legend.
// CHIPMATE_UPDATE_GOLDEN=1 in the environment (re)writes the files instead of comparing.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/cell_screen.h"

// UTF-8 text of one CP437 character, and the way back (0 and false when not one of ours).
std::string Cp437ToUtf8(unsigned char ch);
bool Utf8ToCp437(const std::string& text, size_t& pos, unsigned char& ch);

// The golden file's text for a screen.
std::string GoldenText(const CellScreen& screen);
// Reads a golden text back; false when it is malformed.
bool ParseGolden(const std::string& text, CellScreen& screen, std::string& error);

// Compares the screen with tests/fixtures/<name> (name may hold folders, e.g.
// "screen/message_box.golden"); on a difference lists the rows that differ, text and colours.
::testing::AssertionResult MatchesGolden(const CellScreen& screen, const std::string& name);
