// fork and exec of a child program with its own process group on the terminal.
#include "platform/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/file_names.h"

extern char** environ;

namespace {

constexpr const char* kMarker = "CHIPMATE_SHELL=1";
constexpr int kResetSignals[] = {SIGINT,  SIGQUIT, SIGTSTP, SIGTTIN,  SIGTTOU, SIGPIPE,
                                 SIGCHLD, SIGHUP,  SIGTERM, SIGWINCH, SIGCONT, SIGALRM};

std::vector<std::string> ChildEnvironment() {
  std::vector<std::string> out;
  for (char** e = environ; e != nullptr && *e != nullptr; ++e) {
    if (std::strncmp(*e, "CHIPMATE_SHELL=", 15) != 0) out.emplace_back(*e);
  }
  out.emplace_back(kMarker);
  return out;
}

// Puts a group in front of the terminal; from the background this needs SIGTTOU held off.
void PutInFront(int terminalFd, pid_t group) {
  sigset_t block, old;
  sigemptyset(&block);
  sigaddset(&block, SIGTTOU);
  sigprocmask(SIG_BLOCK, &block, &old);
  while (tcsetpgrp(terminalFd, group) != 0 && errno == EINTR) {
  }
  sigprocmask(SIG_SETMASK, &old, nullptr);
}

// In the child between fork and exec: only async-signal-safe calls.
[[noreturn]] void BecomeChild(const char* path, char* const* argv, char* const* envp,
                              int terminalFd, int errorFd) {
  setpgid(0, 0);
  if (terminalFd >= 0) PutInFront(terminalFd, getpid());
  for (int sig : kResetSignals) signal(sig, SIG_DFL);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  // Every descriptor above standard error closes at exec, the error pipe included.
  if (errorFd > 3) close_range(3, static_cast<unsigned>(errorFd) - 1, 0);
  close_range(static_cast<unsigned>(errorFd) + 1, ~0U, 0);
  execve(path, argv, envp);
  int error = errno;
  ssize_t ignored = write(errorFd, &error, sizeof error);
  (void)ignored;
  _exit(127);
}

// Waits for the end of the child, continuing it whenever it stops.
int WaitForEnd(pid_t child, int terminalFd) {
  int status = 0;
  for (;;) {
    pid_t got = waitpid(child, &status, WUNTRACED);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return 0;
    if (!WIFSTOPPED(status)) return status;
    if (terminalFd >= 0) PutInFront(terminalFd, child);
    kill(-child, SIGCONT);
  }
}

}  // namespace

ChildRun RunChildProgram(const std::string& hostPath, int terminalFd) {
  ChildRun run;
  // Everything the child needs is made before the fork.
  std::string path = hostPath;
  std::vector<char*> argv{path.data(), nullptr};
  std::vector<std::string> environment = ChildEnvironment();
  std::vector<char*> envp;
  for (std::string& e : environment) envp.push_back(e.data());
  envp.push_back(nullptr);
  const bool inFront = terminalFd >= 0 && isatty(terminalFd) && tcgetpgrp(terminalFd) == getpgrp();
  const int tty = inFront ? terminalFd : -1;

  int errorPipe[2];
  if (pipe2(errorPipe, O_CLOEXEC) != 0) {
    run.error = FileErrorFromErrno(errno);
    return run;
  }
  pid_t child = fork();
  if (child == 0) BecomeChild(path.c_str(), argv.data(), envp.data(), tty, errorPipe[1]);
  close(errorPipe[1]);
  if (child < 0) {
    run.error = FileErrorFromErrno(errno);
    close(errorPipe[0]);
    return run;
  }
  setpgid(child, child);  // both sides set it, so neither waits on the other
  if (tty >= 0) PutInFront(tty, child);
  int execError = 0;
  ssize_t n;
  while ((n = read(errorPipe[0], &execError, sizeof execError)) < 0 && errno == EINTR) {
  }
  close(errorPipe[0]);
  run.exitStatus = WaitForEnd(child, tty);
  if (tty >= 0) PutInFront(tty, getpgrp());
  if (n == static_cast<ssize_t>(sizeof execError)) {
    run.error = FileErrorFromErrno(execError);
    return run;
  }
  run.started = true;
  return run;
}

std::string UserShellPath() {
  const char* shell = std::getenv("SHELL");
  return shell != nullptr && *shell != '\0' ? shell : "/bin/sh";
}
