// Command-line parsing of the emulator and its failure scripts.
#include "options.h"

#include <fstream>
#include <sstream>

#include "profiles.h"

namespace emu {

const char kUsage[] =
    "usage: cm-emulator [options]\n"
    "  --type N            programmer type number (5, 10, 15, 20, 30, 32, 35, 40, 42, 45, 50,\n"
    "                      55, 60, 65, 70, 75); default 5\n"
    "  --tty PATH          answer on this serial device instead of a new pseudo-terminal\n"
    "  --pty-link FILE     make FILE a symlink to the pseudo-terminal\n"
    "  --record FILE       write every command taken to FILE, one per line\n"
    "  --trace FILE        write the bytes of both directions to FILE, as they pass\n"
    "  --devices DIR       device catalogue sources (default: a small built-in list)\n"
    "  --model-file FILE   a type number written to FILE while running makes the emulator\n"
    "                      play that model from the next input on (another programmer\n"
    "                      connected)\n"
    "  --fail N:CODE[:SOCKET]  the N-th device operation fails with CODE (repeatable, or\n"
    "                      several separated by commas); \"cmd TEXT:CODE\" fails a command\n"
    "  --fail-cmd TEXT:CODE    every command TEXT answers F and X reports CODE\n"
    "  --fail-file FILE    failures, one per line as for --fail\n"
    "  --reject CMD        answer \"?\" to the command CMD (repeatable)\n"
    "  --empty-sockets L   comma-separated socket numbers without a device\n"
    "  --sockets A,B       sockets of the two modules of a Series 6000 (15, 10 or 0 each)\n"
    "  --lever-ms N        the operator starts a set N ms after the Start text arrives\n"
    "  --split-answers     send answer data on its own line, then a \">\" line\n"
    "  --ignore-end-text   stay in terminal control when the end text comes\n"
    "  --silent            never answer\n"
    "  --silent-to CMD     never answer the command CMD (repeatable)\n"
    "  --delay-ms N        send every answer N ms late\n"
    "  --garbage           send noise lines instead of answers\n"
    "  --hold-xoff         send XOFF and never XON\n"
    "  --hangup-after N    close the line after answering N commands\n"
    "  --bad-read KIND[:N] the N-th RAM block read (every one without N) misbehaves: sum\n"
    "                      (wrong sum), short (128 bytes), silent (no answer); repeatable\n"
    "  --ram-image FILE    RAM contents at start, from address 0\n"
    "  --ram-dump FILE     write the whole RAM to FILE at exit\n"
    "  --help              this text\n"
    "  --version           the program name and version\n";

namespace {

bool ParseNumber(const std::string& text, int& value) {
  if (text.empty()) return false;
  try {
    size_t used = 0;
    int base = 10;
    std::string digits = text;
    if (digits.rfind("0x", 0) == 0 || digits.rfind("0X", 0) == 0)
      digits = digits.substr(2), base = 16;
    else if (digits[0] == '$')
      digits = digits.substr(1), base = 16;
    if (digits.empty()) return false;
    long v = std::stol(digits, &used, base);
    if (used != digits.size() || v < 0 || v > 1000000000) return false;
    value = static_cast<int>(v);
    return true;
  } catch (...) {
    return false;
  }
}

bool ParseCommandRule(const std::string& text, FailRule& rule) {
  size_t colon = text.rfind(':');
  int code = 0;
  if (colon == std::string::npos || colon == 0 || !ParseNumber(text.substr(colon + 1), code)) {
    return false;
  }
  rule = FailRule{0, text.substr(0, colon), code & 0xFF, 0};
  return true;
}

}  // namespace

bool ParseFailRule(const std::string& text, FailRule& rule) {
  if (text.rfind("cmd ", 0) == 0) return ParseCommandRule(text.substr(4), rule);
  std::vector<std::string> parts;
  std::stringstream in(text);
  for (std::string part; std::getline(in, part, ':');) parts.push_back(part);
  if (parts.size() < 2 || parts.size() > 3) return false;
  FailRule r;
  if (!ParseNumber(parts[0], r.operation) || r.operation < 1) return false;
  if (!ParseNumber(parts[1], r.code) || r.code > 255) return false;
  if (parts.size() == 3 && (!ParseNumber(parts[2], r.socket) || r.socket < 1)) return false;
  rule = r;
  return true;
}

std::string ReadFailScript(const std::string& path, std::vector<FailRule>& rules) {
  std::ifstream in(path);
  if (!in) return "cannot read failure script " + path;
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    number += 1;
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line[start] == '#') continue;
    FailRule rule;
    if (!ParseFailRule(line.substr(start), rule)) {
      return path + ":" + std::to_string(number) + ": not a failure: " + line;
    }
    rules.push_back(rule);
  }
  return {};
}

bool ParseReadFault(const std::string& text, ReadFault& fault) {
  size_t colon = text.find(':');
  std::string kind = text.substr(0, colon);
  if (kind == "sum")
    fault.kind = ReadFault::Kind::kWrongSum;
  else if (kind == "short")
    fault.kind = ReadFault::Kind::kShortCount;
  else if (kind == "silent")
    fault.kind = ReadFault::Kind::kSilent;
  else
    return false;
  fault.read = 0;
  return colon == std::string::npos ||
         (ParseNumber(text.substr(colon + 1), fault.read) && fault.read > 0);
}

std::string ParseOptions(const std::vector<std::string>& args, EmulatorOptions& o) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) return false;
      out = args[++i];
      return true;
    };
    std::string v;
    if (std::string error; ParseListOption(args, i, o.list, error)) {
      if (!error.empty()) return error;
      continue;
    }
    if (std::string error; ParseTransferOption(args, i, o.transfer, error)) {
      if (!error.empty()) return error;
      continue;
    }
    if (std::string error; ParseHostOption(args, i, o.host, error)) {
      if (!error.empty()) return error;
      continue;
    }
    if (std::string error; ParseLineOption(args, i, o.line, error)) {
      if (!error.empty()) return error;
      continue;
    }
    auto number = [&](int& out) { return value(v) && ParseNumber(v, out); };
    if (a == "--help" || a == "-h")
      o.help = true;
    else if (a == "--version")
      o.version = true;
    else if (a == "--silent")
      o.silent = true;
    else if (a == "--garbage")
      o.garbage = true;
    else if (a == "--hold-xoff")
      o.holdXoff = true;
    else if (a == "--split-answers")
      o.splitAnswers = true;
    else if (a == "--ignore-end-text")
      o.ignoreEndText = true;
    else if (a == "--type") {
      if (!number(o.type) || FindModel(o.type) == nullptr) return "unknown programmer type " + v;
    } else if (a == "--tty") {
      if (!value(o.tty)) return "--tty needs a path";
    } else if (a == "--pty-link") {
      if (!value(o.ptyLink)) return "--pty-link needs a file name";
    } else if (a == "--record") {
      if (!value(o.record)) return "--record needs a file name";
    } else if (a == "--trace") {
      if (!value(o.trace)) return "--trace needs a file name";
    } else if (a == "--model-file") {
      if (!value(o.modelFile)) return "--model-file needs a file name";
    } else if (a == "--devices") {
      if (!value(o.devicesDir)) return "--devices needs a folder";
    } else if (a == "--delay-ms") {
      if (!number(o.delayMs)) return "--delay-ms needs a number";
    } else if (a == "--hangup-after") {
      if (!number(o.hangupAfter)) return "--hangup-after needs a number";
    } else if (a == "--lever-ms") {
      if (!number(o.leverMs)) return "--lever-ms needs a number";
    } else if (a == "--reject") {
      if (!value(v)) return "--reject needs a command";
      o.rejects.push_back(v);
    } else if (a == "--silent-to") {
      if (!value(v)) return "--silent-to needs a command";
      o.silentTo.push_back(v);
    } else if (a == "--fail") {
      if (!value(v)) return "--fail needs N:CODE";
      std::stringstream in(v);
      for (std::string item; std::getline(in, item, ',');) {
        FailRule rule;
        if (!ParseFailRule(item, rule)) return "not a failure: " + item;
        o.failures.push_back(rule);
      }
    } else if (a == "--fail-cmd") {
      FailRule rule;
      if (!value(v) || !ParseCommandRule(v, rule)) return "--fail-cmd needs TEXT:CODE";
      o.failures.push_back(rule);
    } else if (a == "--fail-file") {
      if (!value(v)) return "--fail-file needs a file name";
      std::string error = ReadFailScript(v, o.failures);
      if (!error.empty()) return error;
    } else if (a == "--sockets") {
      size_t comma = 0;
      if (!value(v) || (comma = v.find(',')) == std::string::npos ||
          !ParseNumber(v.substr(0, comma), o.socketsA) ||
          !ParseNumber(v.substr(comma + 1), o.socketsB)) {
        return "--sockets needs A,B";
      }
      for (int n : {o.socketsA, o.socketsB}) {
        if (n != 0 && n != 10 && n != 15) return "a socket module holds 15, 10 or 0 sockets";
      }
    } else if (a == "--bad-read") {
      ReadFault fault;
      if (!value(v) || !ParseReadFault(v, fault)) return "--bad-read needs sum, short or silent";
      o.readFaults.push_back(fault);
    } else if (a == "--ram-image") {
      if (!value(o.ramImage)) return "--ram-image needs a file name";
    } else if (a == "--ram-dump") {
      if (!value(o.ramDump)) return "--ram-dump needs a file name";
    } else if (a == "--empty-sockets") {
      if (!value(v)) return "--empty-sockets needs a list";
      std::stringstream in(v);
      for (std::string item; std::getline(in, item, ',');) {
        int socket = 0;
        if (!ParseNumber(item, socket) || socket < 1) return "not a socket number: " + item;
        o.emptySockets.push_back(socket);
      }
    } else {
      return "unknown option " + a;
    }
  }
  return {};
}

}  // namespace emu
