// Fuzz target: any bytes from the PC to the emulator's host peer, in pieces as long as the
// first byte says, with a line that takes about half of each write. The host writes nothing
// while paused and never more than a piece, and what it wrote since its last start is always
// the beginning of its file.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "host_peer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  emu::HostPeer host;
  host.command = "GO";
  host.file = std::string(40, 'a') + std::string(40, 'b');
  const size_t step = data[0] % 7 + 1;
  std::string sent;  // since the last start
  int starts = 0;
  for (size_t at = 1; at < size; at += step) {
    size_t length = step < size - at ? step : size - at;
    emu::HostTake(host, std::string_view(reinterpret_cast<const char*>(data) + at, length));
    if (host.starts != starts) sent.clear();
    starts = host.starts;
    std::string_view due = emu::HostDue(host, emu::kHostPiece);
    if ((host.paused && !due.empty()) || due.size() > emu::kHostPiece) std::abort();
    size_t taken = (due.size() + 1) / 2;
    sent += due.substr(0, taken);
    emu::HostWrote(host, taken);
    if (host.file.compare(0, sent.size(), sent) != 0 || host.sent != sent.size()) std::abort();
  }
  return 0;
}
