// Start-up time of the real program to its first complete frame on a pseudo-terminal of
// 80 x 25, the bytes of that frame, the time to exit after Esc, and the CPU time an idle
// program uses. usage: startup_bench [program] [text of the first frame] [runs]
// The program runs in a fresh temporary directory (it writes its setup file at exit).
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

// Reads the child's output until `text` shows (or the time runs out); returns the bytes read.
std::string ReadUntil(int fd, const std::string& text, double seconds) {
  std::string got;
  auto end = Clock::now() +
             std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  char buffer[8192];
  while (got.find(text) == std::string::npos && Clock::now() < end) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 20) <= 0) continue;
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    got.append(buffer, static_cast<size_t>(n));
  }
  return got;
}

// Drains output quietly for `seconds`.
void DrainFor(int fd, double seconds) {
  ReadUntil(fd, std::string(1, '\x01') + "never", seconds);
}

long CpuTicks(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(stat, line);
  std::istringstream fields(line.substr(line.rfind(')') + 2));
  std::string skip;
  for (int i = 0; i < 11; ++i) fields >> skip;  // fields 3 to 13
  long user = 0, system = 0;
  fields >> user >> system;
  return user + system;
}

struct Run {
  double firstFrameMs = -1;
  size_t firstFrameBytes = 0;
  double exitMs = -1;
  long idleTicks = -1;
};

Run RunOnce(const std::string& program, const std::string& marker, bool measureIdle) {
  Run run;
  char pattern[] = "/tmp/chipmate-bench-XXXXXX";
  if (mkdtemp(pattern) == nullptr) return run;
  std::string dir = pattern;
  winsize size{25, 80, 0, 0};
  int master = -1;
  auto start = Clock::now();
  pid_t pid = forkpty(&master, nullptr, nullptr, &size);
  if (pid < 0) return run;
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(126);
    setenv("TERM", "xterm-256color", 1);
    setenv("LANG", "C.UTF-8", 1);
    execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  std::string frame = ReadUntil(master, marker, 10);
  if (frame.find(marker) != std::string::npos) {
    run.firstFrameMs = Ms(Clock::now() - start);
    run.firstFrameBytes = frame.size();
  }
  if (measureIdle) {
    DrainFor(master, 0.3);
    long before = CpuTicks(pid);
    DrainFor(master, 3.0);
    run.idleTicks = CpuTicks(pid) - before;
  }
  // Esc closes the start-up message, Alt-X opens Exit and Enter confirms it.
  auto escAt = Clock::now();
  for (const char* keys : {"\x1b", "\x1bx", "\r"}) {
    if (write(master, keys, std::char_traits<char>::length(keys)) < 0) kill(pid, SIGTERM);
    DrainFor(master, 0.1);
  }
  int status = 0;
  for (int i = 0; i < 500 && waitpid(pid, &status, WNOHANG) == 0; ++i) DrainFor(master, 0.01);
  if (waitpid(pid, &status, WNOHANG) == 0) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
  } else {
    run.exitMs = Ms(Clock::now() - escAt);
  }
  close(master);
  std::filesystem::remove_all(dir);
  return run;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? -1 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  std::string program =
      std::filesystem::absolute(argc > 1 ? argv[1] : CHIPMATE_BINARY_DIR "/chipmate").string();
  std::string marker = argc > 2 ? argv[2] : "F1=Help";
  int runs = argc > 3 ? std::atoi(argv[3]) : 10;
  std::vector<double> frames, exits;
  size_t bytes = 0;
  long idle = -1;
  for (int i = 0; i < runs; ++i) {
    Run r = RunOnce(program, marker, i == 0);
    if (r.firstFrameMs < 0) {
      std::fprintf(stderr, "run %d: no frame with \"%s\" within 10 s\n", i + 1, marker.c_str());
      return 1;
    }
    frames.push_back(r.firstFrameMs);
    if (r.exitMs >= 0) exits.push_back(r.exitMs);
    bytes = r.firstFrameBytes;
    if (i == 0) idle = r.idleTicks;
  }
  std::printf("program: %s (%d runs)\n", program.c_str(), runs);
  std::printf("start to first frame: median %.1f ms, best %.1f ms\n", Median(frames),
              *std::min_element(frames.begin(), frames.end()));
  std::printf("bytes up to the first frame: %zu\n", bytes);
  std::printf("Esc, Alt-X, Enter to exit: median %.1f ms (with 2 x 100 ms between the keys)\n",
              Median(exits));
  std::printf("CPU while idle for 3 s: %ld clock ticks (1 tick = %.0f ms)\n", idle,
              1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK)));
  return 0;
}
