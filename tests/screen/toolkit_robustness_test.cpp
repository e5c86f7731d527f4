/*
 * Feeds 5000 random inputs to a crowded dialog and checks the bounds of every field after each
 * one. Every step queues one key or click, runs the dialog once and then empties the queues, so a
 * failure belongs to the input just given.
 */
#include <gtest/gtest.h>

#include <random>

#include "screen/dialog.h"
#include "screen/keys.h"
#include "screen/prompts.h"
#include "screen/window_stack.h"
#include "support/test_session.h"

// Random keys and clicks on a dialog with every field kind (including empty and zero-width
// ones) keep every field in its bounds.
TEST(ToolkitRobustness, RandomInputKeepsFieldsInTheirBounds) {
  const int keys[] = {'a',     'Z',     '7',    ' ',    kEnter, kTab,  kShiftTab, kBackspace,
                      kDelete, kLeft,   kRight, kUp,    kDown,  kHome, kEnd,      kPgUp,
                      kPgDn,   kInsert, kF2,    0x4400, 1,      255,   kCtrlEnd};
  // The fixed seed gives the same inputs on every run, so a failure can be repeated.
  std::mt19937 random(12345);
  TestSession t;
  Session& s = t.session;
  OpenWindow(s, 1, 1, 80, 24, 48, 7, false);
  OpenDialog(s, "Everything", 70, 20, 113);
  AddEntry(s, 2, 1, "Hex:", 4, kEntryUpper, DIGITS_HEX, "12AB");
  AddEntry(s, 2, 2, "", 0, kEntryAsTyped, "", "");
  // The start text is longer than the three cells and must be cut to fit the size check below.
  AddEntry(s, 2, 3, "Long:", 3, kEntryAsTyped, "", "longer than the field");
  AddCheck(s, 2, 5, "Check", false);
  AddOption(s, 2, 6, "One", true);
  AddOption(s, 2, 7, "Two", false);
  AddList(s, 30, 1, 10, 3, {}, 0);
  AddList(s, 30, 6, 10, 3, {"a", "b", "c", "d", "e"}, 4);
  AddMultiList(s, 45, 1, 5, 3, 2, {"1", "2", "3", "4"}, 2);
  AddBrowser(s, 45, 6, 20, 3, {"x", "\\by\\b", "z"});
  AddButton(s, 10, 16, "< OK >", 127, 113);
  for (int step = 0; step < 5000; ++step) {
    // About one step in five is a click, anywhere on the 80 by 25 screen, also outside the dialog.
    if (random() % 5 == 0) {
      int column = static_cast<int>(random() % 80) + 1;
      int row = static_cast<int>(random() % 25) + 1;
      t.console.Click(column, row);
      ReadMouse(s);
    } else {
      t.console.Keys({keys[random() % std::size(keys)]});
    }
    DialogEvent ev = RunDialog(s);
    ASSERT_GE(ev.field, 1);
    ASSERT_LE(ev.field, FieldCount(s));
    for (int n = 1; n <= FieldCount(s); ++n) {
      const Field& f = FieldAt(s, n);
      if (f.kind == FieldKind::kEntry) {
        ASSERT_EQ(static_cast<int>(f.text.size()), f.width) << "field " << n;
        ASSERT_GE(f.cursor, 0);
        // A field of width 0 has no last cell, so its cursor has to stay at 0.
        ASSERT_LE(f.cursor, std::max(f.width - 1, 0));
      }
      // An empty list has no item that the highlight could point to.
      if (f.kind == FieldKind::kList && !f.items.empty()) {
        ASSERT_GE(f.highlighted, 0);
        ASSERT_LT(f.highlighted, static_cast<int>(f.items.size()));
        // Scrolling goes by whole rows, so the first item shown is a multiple of the column count.
        ASSERT_EQ(f.firstShown % f.columns, 0);
      }
    }
    while (t.console.KeyWaiting()) t.console.ReadKey();
    ReadMouse(s);
  }
}
