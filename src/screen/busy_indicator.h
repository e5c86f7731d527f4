// The busy indicator (a turning bar at one screen cell) and the progress bar, drawn straight
// into the cell screen and shown at once.
#pragma once

#include <cstdint>

struct Session;

// Column or row 0 switches the indicator off.
void SetBusyIndicator(Session& session, int column, int row, int colour);
// Writes the next character of SPINNER_CHARS when more than 0.1 s have passed since the last
// one (or the clock went back).
void StepBusyIndicator(Session& session);

// With start: the "0%" ... "100%" scale on the row above and width full blocks on row; else
// shades the cells up to done / total of the bar (all of it when total < 1).
void ProgressBar(Session& session, bool start, int row, int column, int width, int32_t done,
                 int32_t total, int colour);
