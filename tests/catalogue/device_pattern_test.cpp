// Wildcard patterns against device names, the substring form, and a cross-check of the
// restart-point matcher against a plain recursive matcher.
#include "catalogue/device_pattern.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct PatternCase {
  const char* pattern;
  const char* name;
  bool matches;
};

const PatternCase kPatternCases[] = {
    {"27C*", "27C256", true},
    {"27C*", "27C", true},
    {"27C*", "AM27C256", false},
    {"*27C*", "27C256", true},
    {"*27C*", "27C", true},
    {"*27C*", "AM27C256", true},
    {"*27C*", "AM2716", false},
    {"27C?56", "27C256", true},
    {"27C?56", "27C56", false},
    {"27C?56", "27C2560", false},
    {"27C?56", "AM27C256", false},
    {"27c256", "27C256", true},    // capitals
    {"27C256", "27C2566", false},  // the whole name only
    {"*", "", true},
    {"*", "ANYTHING", true},
    {"?", "", false},
    {"A*B*C", "AXXBYYC", true},
    {"A*B*C", "AXXBYYCB", false},
    {"*B", "ABAB", true},
    {"*AB", "AAAB", true},  // needs going back to the restart point
    {"*A?C", "AABAXC", true},
    {"*?", "", false},
    {"**", "X", true},
    {"GAL  16V8*", "GAL 16V8D", true},  // double spaces reduced
    {"*A\\*B*", "XA\\*BX", true},       // escaped star: plain substring
    {"*A\\*B*", "XAQQBX", false},
};

TEST(DevicePattern, MatchesWholeNames) {
  for (const PatternCase& c : kPatternCases) {
    EXPECT_EQ(MatchPattern(CompilePattern(c.pattern), c.name), c.matches)
        << "pattern " << c.pattern << " name " << c.name;
  }
}

TEST(DevicePattern, StarTextStarIsASubstringTest) {
  EXPECT_TRUE(CompilePattern("*27C*").containsForm);
  EXPECT_EQ(CompilePattern("*27C*").containsText, "27C");
  EXPECT_FALSE(CompilePattern("*27?*").containsForm);
  EXPECT_FALSE(CompilePattern("*2*7*").containsForm);
  EXPECT_TRUE(CompilePattern("*2\\*7*").containsForm);
  EXPECT_FALSE(CompilePattern("*").containsForm);
  EXPECT_TRUE(CompilePattern("**").containsForm);  // empty inner text: every name
}

TEST(DevicePattern, WildcardsAfterABackslashDoNotCount) {
  EXPECT_TRUE(PatternHasWildcard("27C*"));
  EXPECT_TRUE(PatternHasWildcard("?"));
  EXPECT_FALSE(PatternHasWildcard("27C\\*"));
  EXPECT_FALSE(PatternHasWildcard("27C256"));
  EXPECT_TRUE(PatternHasWildcard("\\**"));
}

bool ReferenceMatch(const std::string& p, const std::string& n) {
  if (p.empty()) return n.empty();
  if (p[0] == '*')
    return ReferenceMatch(p.substr(1), n) || (!n.empty() && ReferenceMatch(p, n.substr(1)));
  return !n.empty() && (p[0] == '?' || p[0] == n[0]) && ReferenceMatch(p.substr(1), n.substr(1));
}

// Every pattern of up to five symbols over {A, B, *, ?} against every name of up to five letters
// over {A, B}: the restart-point matcher agrees with the recursive definition.
TEST(DevicePattern, AgreesWithRecursiveMatcherOnAllSmallCases) {
  const std::string patternSymbols = "AB*?";
  const std::string nameSymbols = "AB";
  std::vector<std::string> patterns{""};
  std::vector<std::string> names{""};
  for (std::size_t i = 0; i < patterns.size() && patterns[i].size() < 5; ++i) {
    for (char c : patternSymbols) patterns.push_back(patterns[i] + c);
  }
  for (std::size_t i = 0; i < names.size() && names[i].size() < 5; ++i) {
    for (char c : nameSymbols) names.push_back(names[i] + c);
  }
  for (const std::string& p : patterns) {
    CompiledPattern compiled = CompilePattern(p);
    compiled.containsForm = false;  // the glob walk itself, not the substring shortcut
    for (const std::string& n : names) {
      ASSERT_EQ(MatchPattern(compiled, n), ReferenceMatch(p, n)) << p << " / " << n;
    }
  }
}

}  // namespace
