// The command line: a Task specification in double quotes and the option letters P, S and B.
#pragma once

#include <string>
#include <string_view>

struct RunState;

struct CommandLine {
  std::string taskFile;     // task database named before "::"
  std::string taskName;     // first 25 characters, blanks trimmed, inner runs of blanks made single
  bool production = false;  // P
  bool simulation = false;  // S
  bool monochrome = false;  // B
  bool showHelp = false;    // --help
  bool showVersion = false;  // --version
};

// Parses the command text as the program received it (arguments joined by single blanks).
// "--help" and "--version" are recognised first; otherwise leading blanks are removed, letters
// are upper-cased and every character outside the quotes other than P, S and B is ignored.
[[nodiscard]] CommandLine ParseCommandLine(std::string_view commandText);

// Joins the arguments after the program name as the command text.
[[nodiscard]] std::string JoinArguments(int argc, const char* const* argv);

// Copies the Task and the P and S options into the run state.
void ApplyCommandLine(const CommandLine& line, RunState& run);

// The text printed for --help.
[[nodiscard]] std::string CommandLineHelpText();
