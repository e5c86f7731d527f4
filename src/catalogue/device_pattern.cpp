// Compiling and matching device name patterns.
#include "catalogue/device_pattern.h"

#include "catalogue/catalogue_text.h"

namespace {

bool IsContainsForm(const std::string& pattern) {
  if (pattern.size() < 2 || pattern.front() != '*' || pattern.back() != '*') return false;
  return !PatternHasWildcard(std::string_view(pattern).substr(1, pattern.size() - 2));
}

}  // namespace

bool PatternHasWildcard(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool wild = text[i] == '*' || text[i] == '?';
    if (wild && (i == 0 || text[i - 1] != '\\')) return true;
  }
  return false;
}

CompiledPattern CompilePattern(std::string_view pattern) {
  const std::string text = ReduceDoubleSpaces(UpperCase(pattern));
  CompiledPattern compiled;
  compiled.codes.clear();
  for (char c : text) {
    if (c == '*') {
      compiled.codes.push_back(CompiledPattern::kAnyRun);
    } else if (c == '?') {
      compiled.codes.push_back(CompiledPattern::kAnyOne);
    } else {
      compiled.codes.push_back(static_cast<unsigned char>(c));
    }
  }
  compiled.codes.push_back(CompiledPattern::kEnd);
  if (IsContainsForm(text)) {
    compiled.containsForm = true;
    compiled.containsText = text.substr(1, text.size() - 2);
  }
  return compiled;
}

// Walks name and pattern together. An any-run code remembers where to restart; a mismatch goes
// back there with one more name character swallowed by the run.
bool MatchPattern(const CompiledPattern& pattern, std::string_view name) {
  if (pattern.containsForm) return name.find(pattern.containsText) != std::string_view::npos;
  const std::vector<int>& codes = pattern.codes;
  std::size_t p = 0;
  std::size_t n = 0;
  std::size_t restartCode = std::string_view::npos;
  std::size_t restartName = 0;
  while (true) {
    const int code = codes[p];
    if (code == CompiledPattern::kAnyRun) {
      while (codes[p] == CompiledPattern::kAnyRun) ++p;
      if (codes[p] == CompiledPattern::kEnd) return true;
      if (codes[p] >= 0) {  // skip ahead to the next occurrence of the literal
        const auto next = name.find(static_cast<char>(codes[p]), n);
        if (next == std::string_view::npos) return false;
        n = next;
      }
      restartCode = p;
      restartName = n;
      continue;
    }
    if (code == CompiledPattern::kEnd && n == name.size()) return true;
    const bool step =
        n < name.size() && code != CompiledPattern::kEnd &&
        (code == CompiledPattern::kAnyOne || code == static_cast<unsigned char>(name[n]));
    if (step) {
      ++p;
      ++n;
      continue;
    }
    if (restartCode == std::string_view::npos || restartName >= name.size()) return false;
    p = restartCode;
    n = ++restartName;
    if (codes[p] >= 0) {
      const auto next = name.find(static_cast<char>(codes[p]), n);
      if (next == std::string_view::npos) return false;
      n = restartName = next;
    }
  }
}
