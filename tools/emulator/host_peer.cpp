// The host peer: its options and the core that decides what it sends.
#include "host_peer.h"

#include <algorithm>

namespace emu {

const char kHostUsage[] =
    "  --host-pty-link FILE  open a host line too, and make FILE a symlink to it\n"
    "  --host-send FILE    the bytes the host sends each time it starts (opens a host line)\n"
    "  --host-command TEXT the line, ended by CR, that starts the host (default: any line)\n"
    "  --host-on-load      the host also starts when the programmer begins a data load\n"
    "  --host-record FILE  write every byte the host received to FILE, raw\n"
    "  --host-burst        the host writes its whole file at once instead of at the line rate\n"
    "  --host-rate N       the host's paced rate in bytes per second (default 960)\n";

bool ParseHostOption(const std::vector<std::string>& args, size_t& i, HostPlan& plan,
                     std::string& error) {
  const std::string& a = args[i];
  auto value = [&](std::string& out) {
    if (i + 1 >= args.size()) {
      error = a + " needs a value";
      return;
    }
    out = args[++i];
  };
  if (a == "--host-pty-link") {
    value(plan.ptyLink);
  } else if (a == "--host-send") {
    value(plan.sendFile);
  } else if (a == "--host-command") {
    value(plan.command);
  } else if (a == "--host-record") {
    value(plan.record);
  } else if (a == "--host-on-load") {
    plan.onLoad = true;
  } else if (a == "--host-burst") {
    plan.burst = true;
  } else if (a == "--host-rate") {
    std::string v;
    value(v);
    if (error.empty()) {
      bool digits = !v.empty() && v.size() <= 7 && v.find_first_not_of("0123456789") == v.npos;
      plan.bytesPerSecond = digits ? std::stoi(v) : 0;
      if (plan.bytesPerSecond < 1) error = "--host-rate needs a number of bytes per second";
    }
  } else {
    return false;
  }
  plan.wanted = true;
  return true;
}

void HostTake(HostPeer& host, std::string_view bytes) {
  for (char c : bytes) {
    if (c == kHostXoff) {
      host.paused = true;
    } else if (c == kHostXon) {
      host.paused = false;
    } else if (c == '\r') {
      if (host.command.empty() || host.line == host.command) HostStart(host);
      host.line.clear();
    } else if (c != '\n' && host.line.size() <= host.command.size()) {
      // One byte past the command's length is enough to know a longer line is not it.
      host.line += c;
    }
  }
}

void HostStart(HostPeer& host) {
  host.sent = 0;
  host.sending = !host.file.empty();
  host.starts += 1;
}

std::string_view HostDue(const HostPeer& host, size_t most) {
  if (!host.sending || host.paused) return {};
  return std::string_view(host.file).substr(host.sent,
                                            std::min(most, host.file.size() - host.sent));
}

void HostWrote(HostPeer& host, size_t count) {
  host.sent = std::min(host.file.size(), host.sent + count);
  if (host.sent == host.file.size()) host.sending = false;
}

}  // namespace emu
