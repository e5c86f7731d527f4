// Fuzz target: any bytes as the program's arguments (split at NUL bytes). The parser never
// selects an option from text it did not see: P, S and B come only from letters outside the
// quoted Task specification and outside a --task argument; the Task name comes only from
// between the quotes, and has the documented form.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "shell/command_line.h"

namespace {

bool HasLetter(std::string_view text, char upper) {
  return text.find(upper) != std::string_view::npos ||
         text.find(static_cast<char>(upper + 32)) != std::string_view::npos;
}

// The text outside the first pair of double quotes, and the text between them.
struct Split {
  std::string outside;
  std::string inside;
};

Split SplitAtQuotes(std::string_view text) {
  const size_t open = text.find('"');
  const size_t close = open == std::string_view::npos ? open : text.find('"', open + 1);
  if (close == std::string_view::npos) return {std::string(text), {}};
  return {std::string(text.substr(0, open)) + " " + std::string(text.substr(close + 1)),
          std::string(text.substr(open + 1, close - open - 1))};
}

void CheckName(const std::string& name, const std::string& quoted) {
  if (name.size() > 25) std::abort();
  if (!name.empty() && (name.front() == ' ' || name.back() == ' ')) std::abort();
  if (name.find("  ") != std::string::npos) std::abort();
  for (char c : name) {
    if (c >= 'a' && c <= 'z') std::abort();
    if (c == '"') std::abort();
  }
  if (!name.empty() && quoted.empty()) std::abort();
}

void CheckOptions(const CommandLine& line, std::string_view seen) {
  if (line.production && !HasLetter(seen, 'P')) std::abort();
  if (line.simulation && !HasLetter(seen, 'S')) std::abort();
  if (line.monochrome && !HasLetter(seen, 'B')) std::abort();
}

void CheckText(std::string_view text) {
  const CommandLine line = ParseCommandLine(text);
  if (line.showHelp || line.showVersion) {
    if (line.production || line.simulation || line.monochrome || !line.taskName.empty() ||
        !line.taskFile.empty() || (line.showHelp && line.showVersion))
      std::abort();
    return;
  }
  const Split split = SplitAtQuotes(text);
  CheckOptions(line, split.outside);
  CheckName(line.taskName, split.inside);
  if (!line.taskFile.empty() && split.inside.find("::") == std::string::npos) std::abort();
  // Taking the quoted part away leaves the options as they were (unless the rest then holds
  // a quoted part of its own, or reads as --help or --version).
  if (!split.inside.empty() && split.outside.find('"') == std::string::npos) {
    const CommandLine rest = ParseCommandLine(split.outside);
    if (!rest.showHelp && !rest.showVersion &&
        (rest.production != line.production || rest.simulation != line.simulation ||
         rest.monochrome != line.monochrome))
      std::abort();
  }
}

// The arguments as the program gets them: options come only from arguments other than the
// --task specification, whatever it holds.
void CheckArguments(const std::vector<std::string>& arguments) {
  std::vector<const char*> argv{"chipmate"};
  for (const std::string& a : arguments) argv.push_back(a.c_str());
  const std::string text = JoinArguments(static_cast<int>(argv.size()), argv.data());
  const CommandLine line = ParseCommandLine(text);
  if (line.showHelp || line.showVersion) return;
  std::string seen;
  int quoted = 0;
  for (size_t i = 0; i < arguments.size(); ++i) {
    if (arguments[i] == "--task" && i + 1 < arguments.size()) {
      ++i;
      ++quoted;
    } else if (arguments[i].starts_with("--task=")) {
      ++quoted;
    } else {
      if (arguments[i].find('"') != std::string::npos) return;  // quotes of the user's own
      seen += arguments[i] + " ";
    }
  }
  // One specification: a second one would be read as option letters, as typed.
  if (quoted == 1) CheckOptions(line, seen);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  CheckText(text);
  std::vector<std::string> arguments;
  size_t start = 0;
  for (size_t at = text.find('\0'); start <= text.size(); at = text.find('\0', start)) {
    if (at == std::string_view::npos) at = text.size();
    arguments.emplace_back(text.substr(start, at - start));
    start = at + 1;
  }
  if (arguments.size() <= 16) CheckArguments(arguments);
  return 0;
}
