// Translation formats: the list the programmer type allows, the choice made in it, the label,
// the correction of the session format and the high-speed set.
#include "transfer/formats.h"

#include <gtest/gtest.h>

#include "link/programmer_profile.h"
#include "screen/keys.h"
#include "shell/startup_tables.h"
#include "support/test_session.h"

namespace {

constexpr std::string_view kType45List = "10 16 50 82 83 86 87 88 95 99";

struct FormatsTest : ::testing::Test {
  TestSession t;
  Session& s = t.session;
  void SetUp() override {
    BuildStartupTables(s);
    s.capabilities.memoryDevices = kTrue;
    s.capabilities.logicDevices = kFalse;
    s.capabilities.defaultFormat = 83;
  }
  void Restrict(std::string_view list, bool anyFormat) {
    s.capabilities.formatList = std::string(list);
    s.capabilities.anyFormat = anyFormat ? kTrue : kFalse;
  }
};

}  // namespace

TEST_F(FormatsTest, ABlankListOffersEveryDefinedFormatInOrder) {
  const std::vector<FormatListLine> lines = FormatListLines(s);
  ASSERT_EQ(lines.size(), 48u);
  EXPECT_EQ(lines.front().text, "01 \xB3 BNPF STX");
  EXPECT_EQ(lines[8].text, "09 \xB3 5-level BNPF no STX");
  EXPECT_EQ(lines[8].code, 9);
  EXPECT_EQ(lines.back().text, "99 \xB3 Intel Hex-32");
  for (std::size_t i = 1; i < lines.size(); ++i) EXPECT_LT(lines[i - 1].code, lines[i].code);
}

TEST_F(FormatsTest, TheTypesListLimitsTheLinesAndAnyFormatAddsOther) {
  Restrict(kType45List, false);
  std::vector<FormatListLine> lines = FormatListLines(s);
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(lines[2].text, "50 \xB3 Hex Space STX");
  Restrict(kType45List, true);
  lines = FormatListLines(s);
  ASSERT_EQ(lines.size(), 11u);
  EXPECT_EQ(lines.back().text, "XX \xB3 Other");
  EXPECT_EQ(lines.back().code, -1);
}

TEST_F(FormatsTest, SelectFormatChoices) {
  const struct {
    const char* what;
    std::string_view list;
    bool anyFormat;
    int16_t start;
    std::vector<int> keys;
    int16_t expected;
  } cases[] = {
      {"Enter keeps the current code", "", false, 83, {kEnter}, 83},
      {"Down moves to the next code", "", false, 83, {kDown, kEnter}, 85},
      {"Esc after moving keeps the code", "", false, 83, {kDown, kDown, kEsc}, 83},
      {"Esc on an unlisted code gives the default", kType45List, false, 97, {kEsc}, 83},
      {"Esc on an unlisted code opens the number entry", kType45List, true, 97, {kEsc, kEnter}, 97},
      {"a number typed on Other", kType45List, true, 83, {kEnd, kEnter, '4', '2', kEnter}, 42},
      {"Esc in the number entry keeps the code", kType45List, true, 97, {kEsc, '4', kEsc}, 97},
      {"a number out of range is refused", kType45List, true, 97, {kEsc, '0', kEnter, kEsc}, 97},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Restrict(c.list, c.anyFormat);
    for (int k : c.keys) t.console.Keys({k});
    int16_t code = c.start;
    EXPECT_EQ(SelectFormat(s, code), c.expected);
    EXPECT_EQ(code, c.expected);
    EXPECT_EQ(s.run.helpItem, kIoFormatHelpItem);
    EXPECT_FALSE(t.console.ranDry) << "the script did not end the dialog";
    EXPECT_EQ(s.screen.windowDepth, 0);
  }
}

TEST_F(FormatsTest, TheListIsTitledAndHighlightsTheCurrentCode) {
  t.console.Keys({kEnter});
  int16_t code = 9;
  (void)SelectFormat(s, code);
  const CellScreen& shown = t.console.shown;
  auto rowText = [&](int row) {
    std::string text;
    for (int column = 1; column <= 80; ++column)
      text += static_cast<char>(shown.At(column, row).ch);
    return text;
  };
  int titleRow = 0, currentRow = 0, otherRow = 0;
  std::size_t column = 0;
  for (int row = 1; row <= 25; ++row) {
    const std::string text = rowText(row);
    if (text.find("I/O Format") != std::string::npos) titleRow = row;
    if (text.find("09 \xB3 5-level BNPF no STX") != std::string::npos) {
      currentRow = row;
      column = text.find("09 \xB3");
    }
    if (text.find("10 \xB3 Binary") != std::string::npos) otherRow = row;
  }
  ASSERT_NE(titleRow, 0);
  ASSERT_NE(currentRow, 0);
  ASSERT_NE(otherRow, 0);
  const int x = static_cast<int>(column) + 1;
  EXPECT_NE(shown.At(x, currentRow).attr, shown.At(x, otherRow).attr);
}

TEST_F(FormatsTest, FormatLabel) {
  EXPECT_EQ(FormatLabel(s, 9), "(9) 5-level BNPF no STX  ");
  EXPECT_EQ(FormatLabel(s, 9, true), "(09) 5-level BNPF no STX ");
  EXPECT_EQ(FormatLabel(s, 99), "(99) Intel Hex-32        ");
  EXPECT_EQ(FormatLabel(s, 15), "(15)                     ") << "a code without a name";
  s.tables.formatNames[40] = "A name far too long for the label";
  EXPECT_EQ(FormatLabel(s, 40), "(40) A name far too long\x10");
}

TEST_F(FormatsTest, CheckSessionFormatPutsBackTheDefaultWhereTheTypeCannotTakeTheCode) {
  const struct {
    std::string_view list;
    bool anyFormat;
    bool logic;
    int16_t start;
    int16_t expected;
  } cases[] = {
      {kType45List, false, false, 91, 83},  // a logic format on a memory-only type
      {kType45List, false, false, 97, 83},  // not in the list
      {kType45List, true, false, 97, 97},   // not in the list, but any code may be typed
      {kType45List, false, false, 95, 95}, {"", false, true, 91, 91}, {"", false, false, 14, 83},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.start);
    Restrict(c.list, c.anyFormat);
    s.capabilities.logicDevices = c.logic ? kTrue : kFalse;
    s.parameters.ioFormat = c.start;
    CheckSessionFormat(s);
    EXPECT_EQ(s.parameters.ioFormat, c.expected);
  }
}

TEST(Formats, TheHighSpeedSetIsTheEightCodesTheConverterReads) {
  for (int code = -1; code <= 120; ++code) {
    const bool expected = code == 10 || code == 16 || code == 82 || code == 83 || code == 87 ||
                          code == 88 || code == 95 || code == 99;
    EXPECT_EQ(IsHighSpeedFormat(code), expected) << code;
  }
}
