// How the emulated programmer sends its device list ("40]"): the catalogue's list or the lines
// of a literal reply file, at full speed or with a pause between lines, ended by the prompt or,
// after a number of list lines, by "F", by silence or by hanging up the line.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace emu {

struct EngineState;

enum class ListStop { kNone, kFail, kSilent, kHangUp };

struct ListReplyPlan {
  bool literal = false;                   // --list-file given: its lines are the whole list
  std::vector<std::string> literalLines;  // sent as they are, each ended by CR LF
  int pauseMs = 0;                        // between the lines of the list answer
  ListStop stop = ListStop::kNone;
  int stopAfter = 0;  // list lines sent before the stop
};

// The answer to "40]" for the list text the catalogue gives (lines ended by CR LF, no prompt):
// the literal lines instead when there are some (the full list only, not the algorithm lists),
// cut after stopAfter lines when a stop is planned, then the prompt, "F" or nothing. Sets
// state.hangUpRequested for a planned hang-up and state.listAnswered always.
std::string ListReplyText(EngineState& state, const std::string& catalogueList);

// The answer cut into its lines (each with its CR LF), for sending one at a time.
std::vector<std::string> ReplyLines(const std::string& answer);

// The lines of a literal reply file (a CR before the LF dropped); an empty result means
// success, otherwise the text says what was wrong.
std::string ReadListFile(const std::string& path, std::vector<std::string>& lines);

// Takes the list option at args[i] and its value (i moved onto the value). False when
// args[i] is no list option; error set when it is one with a bad value.
bool ParseListOption(const std::vector<std::string>& args, size_t& i, ListReplyPlan& plan,
                     std::string& error);

extern const char kListUsage[];

}  // namespace emu
