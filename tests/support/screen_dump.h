// Reads the cell screen back as text rows and attribute values for checks.
#pragma once

#include <string>
#include <vector>

#include "platform/cell_screen.h"

// Row text (1-based row), CP437 bytes as stored; columns first..last inclusive.
std::string ScreenRow(const CellScreen& screen, int row, int first = 1, int last = 80);
// All 25 rows.
std::vector<std::string> ScreenText(const CellScreen& screen);
// The rows with CP437 frame and block characters shown as ASCII look-alikes
// (+ - | # .), easier to read in a failure message.
std::string ScreenPicture(const CellScreen& screen);
int AttrAt(const CellScreen& screen, int column, int row);
