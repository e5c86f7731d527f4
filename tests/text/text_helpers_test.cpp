#include "text/text_helpers.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(TextHelpers, TrimTakesOnlyTheCharactersAsked) {
  struct Case {
    std::string text, trimmed, left, right, blanksAndTabs;
  };
  const Case cases[] = {
      {"  ab c  ", "ab c", "ab c  ", "  ab c", "ab c"},
      {"\t ab \t", "\t ab \t", "\t ab \t", "\t ab \t", "ab"},
      {"    ", "", "", "", ""},
      {"", "", "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("text [" + c.text + "]");
    EXPECT_EQ(Trim(c.text), c.trimmed);
    EXPECT_EQ(TrimLeft(c.text), c.left);
    EXPECT_EQ(TrimRight(c.text), c.right);
    EXPECT_EQ(TrimBlanksAndTabs(c.text), c.blanksAndTabs);
  }
}

TEST(TextHelpers, FitPadAndZeroPadGiveTheirWidths) {
  EXPECT_EQ(FitText("ABCDEF", 4), std::string("ABC\x10"));
  EXPECT_EQ(FitText("AB", 4), "AB  ");
  EXPECT_EQ(FitText("ABCD", 4), "ABCD");
  EXPECT_EQ(FitText("AB", 0), "");
  EXPECT_EQ(PadRight("ABCDEF", 4), "ABCD");
  EXPECT_EQ(PadRight("AB", 4), "AB  ");
  EXPECT_EQ(ZeroPad("1234", 8), "00001234");
  EXPECT_EQ(ZeroPad("123456789", 8), "123456789");
  EXPECT_EQ(ZeroPad("", 2), "00");
}

TEST(TextHelpers, NumberTextQuoteAndCase) {
  EXPECT_EQ(NumberText(42), "42");
  EXPECT_EQ(NumberText(-32768), "-32768");
  EXPECT_EQ(NumberText(2147483647), "2147483647");
  EXPECT_EQ(Quote(".tsk"), "\".tsk\"");
  EXPECT_EQ(UpperCase("ab9z\xe4"), "AB9Z\xe4");
  EXPECT_EQ(LowerCase("C:\\DATA\\MY.TSK"), "c:\\data\\my.tsk");
}

TEST(TextHelpers, ReplaceAllRepeatsUntilNoneIsLeft) {
  struct Case {
    std::string text, oldText, newText, expected;
  };
  const Case cases[] = {
      {"MY  TASK     1", "  ", " ", "MY TASK 1"},
      {"abc", "", "x", "abc"},
      {"a-b", "-", "--", "a--b"},  // a longer replacement is made once, and ends
      {"aaa", "a", "aa", "aaaaaa"},
      {"xyz", "q", "", "xyz"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("text [" + c.text + "] old [" + c.oldText + "]");
    EXPECT_EQ(ReplaceAll(c.text, c.oldText, c.newText), c.expected);
  }
}

TEST(TextHelpers, SearchingAndFields) {
  EXPECT_TRUE(ContainsAnyChar("ab*c", "?*"));
  EXPECT_FALSE(ContainsAnyChar("abc", "?*"));
  EXPECT_FALSE(ContainsAnyChar("abc", ""));
  EXPECT_EQ(LastIndexOf("c:\\a\\b", '\\'), 5);
  EXPECT_EQ(LastIndexOf("abc", '\\'), 0);
  EXPECT_EQ(TextBeforeNul(std::string("AMD\0junk", 8)), "AMD");
  EXPECT_EQ(TextBeforeNul("AMD"), "AMD");
  EXPECT_EQ(NthField("a,b,,d", ',', 1), "a");
  EXPECT_EQ(NthField("a,b,,d", ',', 3), "");
  EXPECT_EQ(NthField("a,b,,d", ',', 4), "d");
  EXPECT_EQ(NthField("a,b,,d", ',', 5), "");
  EXPECT_EQ(NthField("a,b", ',', 0), "");
}

TEST(TextHelpers, CompactListMovesEntriesUpInOrder) {
  std::vector<std::string> list = {"   ", "ONE", "", "TWO", "   ", "THREE"};
  EXPECT_TRUE(CompactList(list, 5, 3));
  EXPECT_EQ(list, (std::vector<std::string>{"ONE", "TWO", "   ", "   ", "   ", "THREE"}));
  EXPECT_TRUE(CompactList(list, 6, 3));
  EXPECT_EQ(list, (std::vector<std::string>{"ONE", "TWO", "THREE", "   ", "   ", "   "}));
  std::vector<std::string> packed = {"A", "B", "  "};
  EXPECT_FALSE(CompactList(packed, 3, 2));
  EXPECT_EQ(packed, (std::vector<std::string>{"A", "B", "  "}));
}

TEST(TextHelpers, RangeCheckSetsButNeverClears) {
  Flag error = kFalse;
  RangeCheck(5, 1, 8, error);
  EXPECT_EQ(error, kFalse);
  RangeCheck(9, 1, 8, error);
  EXPECT_EQ(error, kTrue);
  RangeCheck(5, 1, 8, error);
  EXPECT_EQ(error, kTrue);
  Flag low = kFalse;
  RangeCheck(0, 1, 8, low);
  EXPECT_EQ(low, kTrue);
  EXPECT_EQ(Max(-3, 2), 2);
  EXPECT_EQ(Min(-3, 2), -3);
}

}  // namespace
