// A host computer on a second line: it sends a file when its command line comes (or when the
// programmer begins a load), obeys XOFF and XON from the PC, and keeps what it received.
// The options and a plain bytes-in, bytes-out core; host_line.* puts it on a pseudo-terminal.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace emu {

struct HostPlan {
  bool wanted = false;       // any host option given: the emulator opens the host line
  std::string ptyLink;       // symlink made to the host line's pseudo-terminal
  std::string sendFile;      // the bytes the host sends each time it starts
  std::string command;       // the line (without its CR) that starts a send; empty: any line
  std::string record;        // every byte the host received, raw
  bool onLoad = false;       // a send also starts when the programmer begins a data load
  bool burst = false;        // the whole file in one write, not paced at the line rate
  int bytesPerSecond = 960;  // the paced rate: 9600 baud, 8N1
};

// Takes the host option at args[i] and its value (i moved onto the value). False when
// args[i] is no host option; error set when it is one with a bad value.
bool ParseHostOption(const std::vector<std::string>& args, size_t& i, HostPlan& plan,
                     std::string& error);

extern const char kHostUsage[];

inline constexpr char kHostXon = 0x11;
inline constexpr char kHostXoff = 0x13;
// A paced host writes at most this much at a time, so an XOFF stops it within a few bytes.
inline constexpr size_t kHostPiece = 16;

struct HostPeer {
  std::string file;     // sent from its start each time a send starts
  std::string command;  // empty: any line ended by CR starts a send
  std::string line;     // the PC's text since its last CR
  size_t sent = 0;      // bytes of the file already written
  bool sending = false;
  bool paused = false;  // XOFF came, and no XON since
  int starts = 0;
};

// Takes bytes from the PC: XOFF pauses the sending, XON resumes it; a line ended by CR that
// is the command (any line when there is none) starts a send.
void HostTake(HostPeer& host, std::string_view bytes);
// Starts sending the file from its beginning (a send under way starts over).
void HostStart(HostPeer& host);
// What may be written now: up to `most` bytes of the file, nothing while paused or idle.
std::string_view HostDue(const HostPeer& host, size_t most);
// The line took `count` bytes of what HostDue gave.
void HostWrote(HostPeer& host, size_t count);

}  // namespace emu
