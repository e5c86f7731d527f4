// The host line's I/O: non-blocking reads and writes on the host pseudo-terminal's master.
#include "host_line.h"

#include <unistd.h>

#include <algorithm>
#include <iterator>
#include <string_view>

namespace emu {

namespace {

using Clock = std::chrono::steady_clock;

Clock::duration PieceTime(const HostLine& host, size_t bytes) {
  auto micros = static_cast<long long>(bytes) * 1000000 / host.plan.bytesPerSecond;
  return std::chrono::microseconds(micros);
}

}  // namespace

std::string OpenHostLine(HostLine& host, const HostPlan& plan) {
  host.plan = plan;
  host.peer.command = plan.command;
  if (!plan.sendFile.empty()) {
    std::ifstream in(plan.sendFile, std::ios::binary);
    if (!in) return "cannot read " + plan.sendFile;
    host.peer.file.assign(std::istreambuf_iterator<char>(in), {});
  }
  host.line = OpenPseudoTerminal();
  if (!host.line.error.empty()) return host.line.error;
  if (!plan.record.empty()) {
    host.record.open(plan.record, std::ios::binary | std::ios::trunc);
    if (!host.record) return "cannot write " + plan.record;
  }
  if (!plan.ptyLink.empty()) {
    unlink(plan.ptyLink.c_str());
    if (symlink(host.line.path.c_str(), plan.ptyLink.c_str()) != 0) {
      return "cannot link " + plan.ptyLink;
    }
  }
  host.nextWrite = Clock::now();
  return {};
}

std::string ReadHostLine(HostLine& host) {
  char buf[1024];
  ssize_t n = read(host.line.fd, buf, sizeof buf);
  if (n <= 0) return {};
  std::string bytes(buf, static_cast<size_t>(n));
  if (host.record.is_open()) host.record << bytes << std::flush;
  bool wasSending = host.peer.sending;
  HostTake(host.peer, bytes);
  if (!wasSending && host.peer.sending) host.nextWrite = Clock::now();
  return bytes;
}

std::string WriteHostLine(HostLine& host) {
  Clock::time_point now = Clock::now();
  if (!host.plan.burst && now < host.nextWrite) return {};
  std::string_view due = HostDue(host.peer, host.plan.burst ? host.peer.file.size() : kHostPiece);
  if (due.empty()) return {};
  ssize_t n = write(host.line.fd, due.data(), due.size());
  if (n <= 0) return {};  // the line is full (EAGAIN): the next pass tries again
  size_t written = static_cast<size_t>(n);
  HostWrote(host.peer, written);
  host.nextWrite = now + PieceTime(host, written);
  return std::string(due.substr(0, written));
}

int HostTimeoutMs(const HostLine& host) {
  if (host.line.fd < 0 || HostDue(host.peer, 1).empty()) return -1;
  if (host.plan.burst) return 5;
  auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(host.nextWrite - Clock::now());
  return static_cast<int>(std::max<long long>(0, wait.count()));
}

void CloseHostLine(HostLine& host) {
  CloseLine(host.line);
  if (!host.plan.ptyLink.empty()) unlink(host.plan.ptyLink.c_str());
}

}  // namespace emu
