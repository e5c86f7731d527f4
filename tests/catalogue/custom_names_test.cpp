// Custom name file lines and family/pinout texts.
#include "catalogue/custom_names.h"

#include <gtest/gtest.h>

namespace {

// Checks the two text readers behind custom device names, using tables of input and expected
// output. ParseCustomLine splits a line of the custom name file into a name and its translation,
// and ReadFamilyPinoutText normalises and judges a family/pinout code. Neither test needs a
// session or a catalogue.
struct LineCase {
  const char* line;
  bool hasEntry;
  const char* customName;
  const char* translation;
};

// The first colon splits the line, so A:B:C keeps B:C as its translation. Both sides are trimmed
// and capitalised, with runs of blanks reduced to one. A lone colon still makes an entry.
const LineCase kLineCases[] = {
    {"MYPART : FP 12AB", true, "MYPART", "FP 12AB"},
    {"  \tmy  part:amd   am27c256 \t", true, "MY PART", "AMD AM27C256"},
    {"NO COLON HERE", false, "", ""},
    {"", false, "", ""},
    {" \t ", false, "", ""},
    {"A:B:C", true, "A", "B:C"},
    {":", true, "", ""},
};

TEST(CustomNames, LinesGiveEntriesOnlyWithAColon) {
  for (const LineCase& c : kLineCases) {
    const auto entry = ParseCustomLine(c.line);
    ASSERT_EQ(entry.has_value(), c.hasEntry) << c.line;
    // Without an entry there is nothing to dereference or compare.
    if (!entry) continue;
    EXPECT_EQ(entry->customName, c.customName) << c.line;
    EXPECT_EQ(entry->translation, c.translation) << c.line;
  }
}

struct CodeCase {
  const char* text;
  bool valid;
  const char* rewritten;
  const char* code;
};

// Four or six hex digits are accepted and five are refused. The FP prefix is rewritten to F/P even
// when the code is bad, but the code is then left empty.
const CodeCase kCodeCases[] = {
    {"FP 12AB", true, "F/P 12AB", "12AB"}, {"F/P 0B1C2D", true, "F/P 0B1C2D", "0B1C2D"},
    {"FP 12AB3", false, "F/P 12AB3", ""},  {"FP 12345", false, "F/P 12345", ""},
    {"FP 12G4", false, "F/P 12G4", ""},    {"FP", false, "F/P", ""},
    {"F/P 12ab", false, "F/P 12ab", ""},  // entry fields give capitals; lower case is refused
};

TEST(CustomNames, FamilyPinoutTexts) {
  for (const CodeCase& c : kCodeCases) {
    const FamilyPinoutText t = ReadFamilyPinoutText(c.text);
    EXPECT_EQ(t.valid, c.valid) << c.text;
    EXPECT_EQ(t.text, c.rewritten) << c.text;
    EXPECT_EQ(t.code, c.code) << c.text;
  }
  EXPECT_TRUE(IsFamilyPinoutForm("FP 1234"));
  EXPECT_TRUE(IsFamilyPinoutForm("F/P 1234"));
  EXPECT_FALSE(IsFamilyPinoutForm("AMD FP1"));
}

}  // namespace
