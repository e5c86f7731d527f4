// The emulator's command line: which model to play, where to listen, how to misbehave.
#pragma once

#include <string>
#include <vector>

#include "engine.h"
#include "host_peer.h"
#include "pacing.h"
#include "transfer_plan.h"

namespace emu {

struct EmulatorOptions {
  int type = 5;
  std::string tty;         // a real serial device instead of a new pseudo-terminal
  std::string ptyLink;     // symlink made to the pseudo-terminal's slave
  std::string record;      // file that receives one line per command taken
  std::string trace;       // file that receives both directions, for debugging
  std::string devicesDir;  // text sources of the device catalogue
  std::string modelFile;   // a type number written here while running switches the model
  bool silent = false;     // never answer
  bool garbage = false;    // answer with noise instead of prompts
  bool holdXoff = false;   // send XOFF and never XON
  bool splitAnswers = false;
  bool ignoreEndText = false;  // stay in terminal control when the end text comes
  int delayMs = 0;       // every answer this late
  int hangupAfter = -1;  // vanish after this many commands (-1 = never)
  int leverMs = -1;      // operator starts a set this long after the Start text (-1 = never)
  std::vector<FailRule> failures;
  std::vector<std::string> rejects;
  std::vector<std::string> silentTo;  // commands that get no answer at all
  std::vector<int> emptySockets;
  std::vector<ReadFault> readFaults;
  std::string ramImage;  // RAM contents at start
  std::string ramDump;   // RAM written here at exit
  int socketsA = -1;     // --sockets A,B
  int socketsB = -1;
  ListReplyPlan list;     // --list-... options
  TransferPlan transfer;  // --ram-..., --capture and the load and upload misbehaviours
  HostPlan host;          // --host-...: a host computer on a second line
  LinePlan line;          // --baud, --line-rate and the receive flow control
  bool help = false;
  bool version = false;
};

// Parses the arguments (without the program name); an empty result means success, otherwise
// the text says what was wrong.
std::string ParseOptions(const std::vector<std::string>& args, EmulatorOptions& options);

// Parses one failure: "N:CODE", "N:CODE:SOCKET" or "cmd TEXT:CODE" (codes are decimal, or
// hexadecimal with a 0x or $ in front). False when the text is not one of these.
bool ParseFailRule(const std::string& text, FailRule& rule);

// Parses a misbehaving block read: "sum", "short" or "silent", optionally ":N" (the N-th read).
bool ParseReadFault(const std::string& text, ReadFault& fault);

// Reads a failure script: one failure per line, blank lines and "#" comments skipped.
std::string ReadFailScript(const std::string& path, std::vector<FailRule>& rules);

extern const char kUsage[];

}  // namespace emu
