// Signal handlers cannot be handed the console, so what they need sits in one record here:
// written before the handlers are installed, read by them, cleared after they are removed.
// Everything a handler calls is async-signal-safe (tcsetattr, write, sigaction, raise).
#include "platform/signals.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <span>

namespace {

constexpr size_t kSequenceRoom = 512;

struct HandlerRecord {
  int fd = -1;
  int wakeFd = -1;
  termios saved{};
  termios raw{};
  std::array<char, kSequenceRoom> leave{};
  size_t leaveLength = 0;
  std::array<char, kSequenceRoom> enter{};
  size_t enterLength = 0;
  volatile sig_atomic_t active = 0;
  bool atExitRegistered = false;
  bool installed = false;
  // The handlers found at install time, put back at removal.
  std::array<struct sigaction, NSIG> previous{};
};

HandlerRecord handlerRecord;  // the one exception to "no mutable globals": see above

constexpr std::array kEndingSignals = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};
constexpr std::array kCrashSignals = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
constexpr std::array kOtherSignals = {SIGTSTP, SIGCONT, SIGWINCH};

void WriteAll(int fd, const char* data, size_t length) {
  while (length > 0) {
    ssize_t n = write(fd, data, length);
    if (n < 0) {
      if (errno == EINTR) continue;
      return;
    }
    data += n;
    length -= static_cast<size_t>(n);
  }
}

void LeaveTerminal() {
  if (!handlerRecord.active) return;
  handlerRecord.active = 0;
  WriteAll(handlerRecord.fd, handlerRecord.leave.data(), handlerRecord.leaveLength);
  tcsetattr(handlerRecord.fd, TCSADRAIN, &handlerRecord.saved);
}

void SetHandler(int sig, void (*handler)(int), int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_flags = flags;
  sigemptyset(&action.sa_mask);
  sigaction(sig, &action, nullptr);
}

void OnEndingSignal(int sig) {
  int savedErrno = errno;
  LeaveTerminal();
  sigaction(sig, &handlerRecord.previous[sig], nullptr);
  errno = savedErrno;
  raise(sig);  // delivered with the earlier (usually the default) action once this returns
}

void OnStop(int sig);

void OnContinue(int) {
  int savedErrno = errno;
  if (!handlerRecord.active) {
    tcsetattr(handlerRecord.fd, TCSADRAIN, &handlerRecord.raw);
    WriteAll(handlerRecord.fd, handlerRecord.enter.data(), handlerRecord.enterLength);
    handlerRecord.active = 1;
    SetHandler(SIGTSTP, OnStop, SA_RESTART);
    char wake = kWakeContinued;
    WriteAll(handlerRecord.wakeFd, &wake, 1);
  }
  errno = savedErrno;
}

void OnStop(int) {
  int savedErrno = errno;
  LeaveTerminal();
  SetHandler(SIGTSTP, SIG_DFL, 0);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &stop, nullptr);
  raise(SIGTSTP);  // stops here; SIGCONT brings the terminal back
  errno = savedErrno;
}

void OnResize(int) {
  int savedErrno = errno;
  char wake = kWakeResize;
  WriteAll(handlerRecord.wakeFd, &wake, 1);
  errno = savedErrno;
}

void AtExit() {
  RestoreTerminalNow();
}

size_t CopySequence(std::array<char, kSequenceRoom>& to, const std::string& from) {
  size_t length = std::min(from.size(), to.size());
  std::memcpy(to.data(), from.data(), length);
  return length;
}

}  // namespace

void InstallTerminalSignals(const TerminalRestore& restore, int wakeFd) {
  handlerRecord.fd = restore.fd;
  handlerRecord.wakeFd = wakeFd;
  handlerRecord.saved = restore.saved;
  handlerRecord.raw = restore.raw;
  handlerRecord.leaveLength = CopySequence(handlerRecord.leave, restore.leave);
  handlerRecord.enterLength = CopySequence(handlerRecord.enter, restore.enter);
  handlerRecord.active = 1;
  if (!handlerRecord.installed) {
    for (auto list : {std::span<const int>(kEndingSignals), std::span<const int>(kCrashSignals),
                      std::span<const int>(kOtherSignals)}) {
      for (int sig : list) sigaction(sig, nullptr, &handlerRecord.previous[sig]);
    }
    handlerRecord.installed = true;
  }
  for (int sig : kEndingSignals) {
    // A signal ignored from the start (nohup) stays ignored.
    if (handlerRecord.previous[sig].sa_handler != SIG_IGN) SetHandler(sig, OnEndingSignal, 0);
  }
  for (int sig : kCrashSignals) SetHandler(sig, OnEndingSignal, 0);
  SetHandler(SIGTSTP, OnStop, SA_RESTART);
  SetHandler(SIGCONT, OnContinue, SA_RESTART);
  SetHandler(SIGWINCH, OnResize, SA_RESTART);
  if (!handlerRecord.atExitRegistered) {
    std::atexit(AtExit);
    handlerRecord.atExitRegistered = true;
  }
}

void RestoreTerminalNow() {
  LeaveTerminal();
  if (!handlerRecord.installed) return;
  for (auto list : {std::span<const int>(kEndingSignals), std::span<const int>(kCrashSignals),
                    std::span<const int>(kOtherSignals)}) {
    for (int sig : list) sigaction(sig, &handlerRecord.previous[sig], nullptr);
  }
  handlerRecord.installed = false;
  handlerRecord.fd = -1;
  handlerRecord.wakeFd = -1;
}

void EndForLostTerminal() {
  LeaveTerminal();  // in case only one direction failed
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(SIGHUP, &action, nullptr);
  sigset_t hangUp;
  sigemptyset(&hangUp);
  sigaddset(&hangUp, SIGHUP);
  sigprocmask(SIG_UNBLOCK, &hangUp, nullptr);
  raise(SIGHUP);
  _exit(128 + SIGHUP);
}
