// The command line: a Task specification in double quotes and the option letters P, S and B.
#include "shell/command_line.h"

#include <algorithm>

#include "session/run_state.h"
#include "session/startup_tables.h"

namespace {

// Turns the program's arguments into settings for the run, in three steps. JoinArguments makes one
// command text of them, ParseCommandLine splits that text into a quoted Task specification and
// option letters, and ApplyCommandLine stores the result in the run state. The double quotes are
// what keeps a Task name apart from the letters, so the first two steps must agree on them. The
// monochrome, help and version results are not copied to the run state; a caller takes them from
// the CommandLine itself.
constexpr std::size_t kTaskNameLength = 25;

std::string TrimBlanks(std::string_view text) {
  std::size_t first = text.find_first_not_of(' ');
  // Text of blanks alone gives an empty string; past this test a last non-blank is sure to exist.
  // Tabs do not count as blanks.
  if (first == std::string_view::npos) return {};
  std::size_t last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last - first + 1));
}

std::string SingleBlanks(std::string text) {
  // Each pass removes one blank from the first double one, so a run of three takes two passes. The
  // text shrinks every time, which ends the loop.
  for (std::size_t at = text.find("  "); at != std::string::npos; at = text.find("  ")) {
    text.erase(at, 1);
  }
  return text;
}

std::string UpperCase(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    // Converts a to z alone; other bytes, such as accented letters, stay as they are.
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

bool IsGnuOption(std::string_view text, std::string_view option) {
  std::string trimmed = TrimBlanks(text);
  return trimmed == option;
}

// A double quote inside would end the quoted text early and turn the rest of the name into
// option letters; it is dropped, as the quoted form of the command line cannot carry one either.
std::string QuotedSpecification(std::string_view specification) {
  std::string quoted = "\"";
  for (char c : specification) {
    if (c != '"') quoted += c;
  }
  return quoted + "\"";
}

}  // namespace

CommandLine ParseCommandLine(std::string_view commandText) {
  CommandLine line;
  // Both long options are tested before the search for letters, since the P in "--HELP" would
  // select production and the S in "--VERSION" simulation. They must be the whole text and in
  // lower case.
  if (IsGnuOption(commandText, "--help")) {
    line.showHelp = true;
    return line;
  }
  if (IsGnuOption(commandText, "--version")) {
    line.showVersion = true;
    return line;
  }
  std::size_t start = commandText.find_first_not_of(' ');
  std::string text = start == std::string_view::npos ? "" : UpperCase(commandText.substr(start));

  std::string specification;
  std::string options = text;
  std::size_t open = text.find('"');
  if (open != std::string::npos) {
    std::size_t close = text.find('"', open + 1);
    // Without a closing quote there is no specification, and the whole text is searched for option
    // letters.
    if (close != std::string::npos) {
      specification = TrimBlanks(std::string_view(text).substr(open + 1, close - open - 1));
      // Cuts the quoted part out, so the letters of a Task name select nothing: P "MY TASK" S
      // leaves just P and S.
      options = text.substr(0, open) + text.substr(close + 1);
    }
  }

  if (!specification.empty()) {
    std::string name = specification;
    // The first "::" divides file from name: "A.TSK::B::C" gives file A.TSK and name B::C. Without
    // one the whole specification is the name and taskFile stays empty.
    std::size_t separator = specification.find("::");
    if (separator != std::string::npos) {
      line.taskFile = specification.substr(0, separator);
      name = specification.substr(separator + 2);
    }
    // The cut to 25 comes first, so surplus blanks count towards it: MY, 30 blanks and TASK are
    // cut to MY with 23 blanks, which trims to MY.
    line.taskName =
        SingleBlanks(TrimBlanks(name.substr(0, std::min(name.size(), kTaskNameLength))));
  }
  // Letters are found anywhere in the remaining text, so "PS" means the same as "P S".
  line.production = options.find('P') != std::string::npos;
  line.simulation = options.find('S') != std::string::npos;
  line.monochrome = options.find('B') != std::string::npos;
  return line;
}

std::string JoinArguments(int argc, const char* const* argv) {
  // A shell strips the double quotes of "MY TASK" (and an S in the name would then select
  // simulation), so --task takes the specification as an argument of its own and puts it back
  // between double quotes.
  std::string text;
  // Starts at 1 to skip the program name. The arguments --task 'lines.tsk::my task' P become
  // "lines.tsk::my task" P, with the double quotes in the text.
  for (int i = 1; i < argc; ++i) {
    std::string_view argument = argv[i];
    std::string part(argument);
    if (argument == "--task" && i + 1 < argc) {
      // Advancing i takes the specification along with its option, so the loop does not add it a
      // second time as a plain argument.
      part = QuotedSpecification(argv[++i]);
    } else if (argument.starts_with("--task=")) {
      // 7 is the length of "--task=".
      part = QuotedSpecification(argument.substr(7));
    }
    if (!text.empty()) text += ' ';
    text += part;
  }
  return text;
}

void ApplyCommandLine(const CommandLine& line, RunState& run) {
  run.commandLineTaskFile = line.taskFile;
  run.commandLineTask = line.taskName;
  run.productionMode = AsFlag(line.production);
  run.simulationMode = AsFlag(line.simulation);
}

// The letters and long options described here repeat what ParseCommandLine and JoinArguments
// accept, so a change there needs one here.
std::string CommandLineHelpText() {
  std::string text;
  text += "Usage: chipmate [\"[TASKFILE::]TASK NAME\"] [P] [S] [B]\n";
  text += "       chipmate --task '[TASKFILE::]TASK NAME' [P] [S] [B]\n";
  text += "Drives device programmers in Computer Remote Control mode.\n\n";
  text += "  \"TASKFILE::TASK\"  run the named Task once, then exit (the shell keeps the\n";
  text += "                    double quotes only when escaped: '\"MY TASK\"')\n";
  text += "  --task SPEC       the same, SPEC as one argument: --task 'lines.tsk::MY TASK'\n";
  text += "  P                 production mode: Load Task and Process Devices without menus\n";
  text += "  S                 simulation mode: no programmer traffic\n";
  text += "  B                 monochrome display\n";
  text += "  --help            show this text\n";
  text += "  --version         show the version\n\n";
  text += "CMFILES names the directory of the program's own files (CM.SET, CM.ERR, ...);\n";
  text += "without it they are looked for in the current directory, then in the\n";
  text += "installation's share/chipmate. See chipmate(1).\n\n";
  text += "Exit status:\n";
  text += "  0  a normal end (after a command-line Task: devices were processed, all passed)\n";
  text += "  1  the terminal could not be used; after a command-line Task: a device failed,\n";
  text += "     or the session ended on a programmer or port error\n";
  text += "  2  after a command-line Task: nothing was processed (task file bad or missing,\n";
  text += "     Task not loadable, no contact with the programmer, or Exit at the first\n";
  text += "     Start prompt)\n";
  text += "  3  the setup could not be saved in CM.SET at Exit (a Task's own status wins)\n";
  text += "  killed by SIGHUP: the terminal went away\n";
  return text;
}
