// A terminal that goes away under a running program ends it, even when SIGHUP is ignored
// (started under nohup or by a supervisor), and the programmer port it held is free again.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "support/emulator_process.h"

namespace {

using Clock = std::chrono::steady_clock;

// Reads what the program shows until `text` appears or `seconds` pass.
bool WaitForText(int master, const std::string& text, double seconds) {
  std::string seen;
  const auto end = Clock::now() + std::chrono::duration<double>(seconds);
  while (Clock::now() < end) {
    char buffer[4096];
    const ssize_t n = read(master, buffer, sizeof buffer);
    if (n > 0) {
      seen.append(buffer, static_cast<size_t>(n));
      if (seen.find(text) != std::string::npos) return true;
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  return false;
}

// Waits up to `seconds` for the child to end; its status, or -1 while it still runs.
int WaitForEnd(pid_t pid, double seconds, double& took) {
  const auto start = Clock::now();
  while (std::chrono::duration<double>(Clock::now() - start).count() < seconds) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) {
      took = std::chrono::duration<double>(Clock::now() - start).count();
      return status;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return -1;
}

bool PortIsFree(const std::string& path) {
  const int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return false;
  const bool free = flock(fd, LOCK_EX | LOCK_NB) == 0;
  close(fd);
  return free;
}

TEST(LostTerminal, EndsTheProgramWithSighupIgnoredAndFreesThePort) {
  const std::string program = std::string(CHIPMATE_BINARY_DIR) + "/chipmate";
  if (!std::filesystem::exists(program)) GTEST_SKIP() << "no program";
  EmulatorProcess emulator({"--type", "5"});
  ASSERT_FALSE(emulator.path.empty()) << emulator.FirstLine();
  const std::string work =
      std::filesystem::temp_directory_path() / ("cm-lost-terminal-" + std::to_string(getpid()));
  std::filesystem::create_directories(work);
  const std::string data = std::string(CHIPMATE_BINARY_DIR) + "/data";
  winsize size{25, 80, 0, 0};
  int master = -1;
  const pid_t pid = forkpty(&master, nullptr, nullptr, &size);
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    signal(SIGHUP, SIG_IGN);  // as nohup leaves it; kept across exec
    if (chdir(work.c_str()) != 0) _exit(126);
    setenv("TERM", "xterm-256color", 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    setenv("CMFILES", data.c_str(), 1);
    setenv("CMCOM1", emulator.path.c_str(), 1);
    execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
  ASSERT_TRUE(WaitForText(master, "defaults installed", 10));
  // Past the start-up message, then Process Devices: the program contacts the programmer and
  // holds its port while it waits for the Start key.
  ASSERT_EQ(write(master, "\r", 1), 1);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ASSERT_EQ(write(master, "\x04", 1), 1);  // Select Device
  ASSERT_TRUE(WaitForText(master, "Select Device", 10));
  const std::string device = "AMD AM27C256\r";
  ASSERT_EQ(write(master, device.data(), device.size()), static_cast<ssize_t>(device.size()));
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  ASSERT_EQ(write(master, "\x10", 1), 1);
  ASSERT_TRUE(WaitForText(master, "Press Enter to begin", 20));
  EXPECT_FALSE(PortIsFree(emulator.path));

  close(master);  // the terminal window is closed
  double took = 0;
  const int status = WaitForEnd(pid, 10, took);
  if (status == -1) kill(pid, SIGKILL), waitpid(pid, nullptr, 0);
  ASSERT_NE(status, -1) << "still running 10 s after its terminal went away";
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGHUP) << "status " << status;
  RecordProperty("seconds_to_end", std::to_string(took));
  EXPECT_TRUE(PortIsFree(emulator.path));
  std::filesystem::remove_all(work);
}

}  // namespace
