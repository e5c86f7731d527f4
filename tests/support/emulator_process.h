// The programmer emulator as a child process on its own pseudo-terminal, for tests and
// benchmarks that talk to it over a real line; it is ended when the object goes.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

class EmulatorProcess {
 public:
  // Starts `exe` with `args` and reads the first line it prints, "PTY <path of the line>".
  EmulatorProcess(const std::string& exe, std::vector<std::string> args) {
    // The argument list is made before the fork: the child only duplicates and executes.
    std::string program = exe;
    std::vector<char*> argv{program.data()};
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int fds[2];
    if (pipe(fds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(fds[1], 1);
      close(fds[0]);
      execv(program.c_str(), argv.data());
      _exit(127);
    }
    close(fds[1]);
    out_ = fdopen(fds[0], "r");
    char line[256] = {};
    if (out_ != nullptr && std::fgets(line, sizeof line, out_) != nullptr) firstLine_ = line;
    if (firstLine_.rfind("PTY ", 0) == 0) path = firstLine_.substr(4, firstLine_.find('\n') - 4);
  }
#ifdef CHIPMATE_BINARY_DIR
  // The emulator of this build.
  explicit EmulatorProcess(std::vector<std::string> args)
      : EmulatorProcess(std::string(CHIPMATE_BINARY_DIR) + "/tools/emulator/cm-emulator",
                        std::move(args)) {}
#endif
  ~EmulatorProcess() {
    Stop();
    if (out_ != nullptr) std::fclose(out_);
  }
  EmulatorProcess(const EmulatorProcess&) = delete;
  EmulatorProcess& operator=(const EmulatorProcess&) = delete;

  // Ends the emulator now, which hangs up its line.
  void Stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
  // Sends the emulator a signal (the front panel's switches are SIGUSR1 and SIGUSR2).
  void Signal(int sig) {
    if (pid_ > 0) kill(pid_, sig);
  }
  const std::string& FirstLine() const {
    return firstLine_;
  }
  // The host line's pseudo-terminal, from the second line "HOST <path>" that an emulator
  // started with host options prints; only call it then (it waits for the line).
  std::string HostPath() {
    char line[256] = {};
    if (out_ == nullptr || std::fgets(line, sizeof line, out_) == nullptr) return {};
    std::string text = line;
    if (text.rfind("HOST ", 0) != 0) return {};
    return text.substr(5, text.find('\n') - 5);
  }

  std::string path;  // the pseudo-terminal; empty when the emulator did not start

 private:
  pid_t pid_ = -1;
  FILE* out_ = nullptr;
  std::string firstLine_;
};
