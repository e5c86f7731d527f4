// The device list answer under the list options, and the options themselves.
#include "list_reply.h"

#include <fstream>

#include "answers.h"
#include "engine.h"

namespace emu {

const char kListUsage[] =
    "  --list-pause-ms N   pause N ms between the lines of the device list (\"40]\")\n"
    "  --list-fail-after N     answer \"F\" after N lines of the device list\n"
    "  --list-silent-after N   fall silent after N lines of the device list\n"
    "  --list-hangup-after N   hang up the line after N lines of the device list\n"
    "  --list-file FILE    send the lines of FILE as the device list\n";

namespace {

bool ParseCount(const std::string& text, int& value) {
  if (text.empty() || text.size() > 9) return false;
  value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return true;
}

std::string FirstLines(const std::string& text, int count) {
  size_t end = 0;
  for (int n = 0; n < count && end < text.size(); ++n) {
    size_t next = text.find("\r\n", end);
    end = next == std::string::npos ? text.size() : next + 2;
  }
  return text.substr(0, end);
}

}  // namespace

std::string ListReplyText(EngineState& state, const std::string& catalogueList) {
  const ListReplyPlan& plan = state.config.list;
  state.listAnswered = true;
  std::string list;
  if (plan.literal && state.deviceListNumber == 0) {
    for (const std::string& line : plan.literalLines) list += line + "\r\n";
  } else {
    list = catalogueList;
  }
  switch (plan.stop) {
    case ListStop::kNone:
      return list + Ok(state);
    case ListStop::kFail:
      return FirstLines(list, plan.stopAfter) + "F\r\n";
    case ListStop::kSilent:
      return FirstLines(list, plan.stopAfter);
    case ListStop::kHangUp:
      state.hangUpRequested = true;
      return FirstLines(list, plan.stopAfter);
  }
  return list + Ok(state);
}

std::vector<std::string> ReplyLines(const std::string& answer) {
  std::vector<std::string> lines;
  for (size_t at = 0; at < answer.size();) {
    size_t next = answer.find("\r\n", at);
    size_t end = next == std::string::npos ? answer.size() : next + 2;
    lines.push_back(answer.substr(at, end - at));
    at = end;
  }
  return lines;
}

std::string ReadListFile(const std::string& path, std::vector<std::string>& lines) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "cannot read list file " + path;
  lines.clear();
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return {};
}

bool ParseListOption(const std::vector<std::string>& args, size_t& i, ListReplyPlan& plan,
                     std::string& error) {
  const std::string& option = args[i];
  const bool known = option == "--list-pause-ms" || option == "--list-fail-after" ||
                     option == "--list-silent-after" || option == "--list-hangup-after" ||
                     option == "--list-file";
  if (!known) return false;
  if (i + 1 >= args.size()) {
    error = option + " needs a value";
    return true;
  }
  const std::string& value = args[++i];
  if (option == "--list-file") {
    plan.literal = true;
    error = ReadListFile(value, plan.literalLines);
    return true;
  }
  int count = 0;
  if (!ParseCount(value, count)) {
    error = option + " needs a number";
    return true;
  }
  if (option == "--list-pause-ms") {
    plan.pauseMs = count;
    return true;
  }
  plan.stopAfter = count;
  plan.stop = option == "--list-fail-after"     ? ListStop::kFail
              : option == "--list-silent-after" ? ListStop::kSilent
                                                : ListStop::kHangUp;
  return true;
}

}  // namespace emu
