// Device name wildcard patterns: "*" any run, "?" any one character, matched against a whole
// name; "*text*" with a plain inner text is a substring test.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct CompiledPattern {
  static constexpr int kAnyRun = -1;
  static constexpr int kAnyOne = -2;
  static constexpr int kEnd = -3;
  std::vector<int> codes{kEnd};  // characters as 0..255, then the end mark
  bool containsForm = false;     // tested as "the name contains containsText"
  std::string containsText;
};

// Capitals, runs of two spaces reduced to one, then compiled.
[[nodiscard]] CompiledPattern CompilePattern(std::string_view pattern);
[[nodiscard]] bool MatchPattern(const CompiledPattern& pattern, std::string_view name);
// True when the text holds "*" or "?" not written right after a backslash.
[[nodiscard]] bool PatternHasWildcard(std::string_view text);
