// The host peer on its own pseudo-terminal: the file it sends, the record of what it got,
// and the pacing of its writes.
#pragma once

#include <chrono>
#include <fstream>
#include <string>

#include "host_peer.h"
#include "line.h"

namespace emu {

struct HostLine {
  HostPlan plan;
  HostPeer peer;
  SerialLine line;
  std::ofstream record;
  std::chrono::steady_clock::time_point nextWrite;  // a paced host's next piece
};

// Reads the file to send, opens the pseudo-terminal, the record and the symlink; an empty
// result means success, otherwise the text says what went wrong.
std::string OpenHostLine(HostLine& host, const HostPlan& plan);
// Takes what the PC sent to the host; the bytes read (empty when none).
std::string ReadHostLine(HostLine& host);
// Writes what is due: the paced host's next piece once its time has come, the burst host all
// that the line takes. The bytes written.
std::string WriteHostLine(HostLine& host);
// How long the loop may sleep before the host has something to write (ms, -1: no limit).
int HostTimeoutMs(const HostLine& host);
void CloseHostLine(HostLine& host);

}  // namespace emu
