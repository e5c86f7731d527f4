// vttest through the built-in terminal on the host port: a relay joins the pseudo-terminal
// CMCOM2 names to vttest's own 80 x 24 pseudo-terminal and keeps every byte vttest sent. For
// each vttest screen visited, the program's rows 1-24 (tmux capture) are held against libvterm
// fed the same bytes. The fixture lists each screen as matching, or with the display's rule
// that makes it differ; a screen listed as matching that stops matching fails.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e/tmux_session.h"
#include "platform/cp437.h"
#include "session/programming_parameters.h"
#include "session/system_options.h"
#include "settings/settings_record.h"

#ifdef CHIPMATE_HAVE_VTERM
#include <vterm.h>

namespace {

std::string Built(const std::string& path) {
  return std::string(CHIPMATE_BINARY_DIR) + "/" + path;
}

double Since(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

// The host side: a pty whose slave the program opens as COM2, and vttest on a pty of its own,
// started on demand. Bytes are copied both ways and vttest's are kept. XON and XOFF from the
// program pace vttest's output, as a host's serial driver would, instead of reaching vttest.
class VttestRelay {
 public:
  VttestRelay() {
    if (openpty(&hostMaster_, &hostSlave_, nullptr, nullptr, nullptr) != 0) return;
    char name[128] = {};
    if (ttyname_r(hostSlave_, name, sizeof name) == 0) slavePath = name;
  }
  ~VttestRelay() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (child_ > 0) {
      kill(child_, SIGKILL);
      waitpid(child_, nullptr, 0);
    }
    for (int fd : {hostMaster_, hostSlave_, vtMaster_})
      if (fd >= 0) close(fd);
  }
  bool StartVttest() {
    winsize size{};
    size.ws_row = 24;
    size.ws_col = 80;
    std::string program = "/usr/bin/vttest";
    std::vector<char*> argv{program.data(), nullptr};
    child_ = forkpty(&vtMaster_, nullptr, nullptr, &size);
    if (child_ == 0) {
      setenv("TERM", "vt100", 1);
      execv(program.c_str(), argv.data());
      _exit(127);
    }
    if (child_ < 0) return false;
    thread_ = std::thread([this] { Copy(); });
    return true;
  }
  std::string Sent() {
    std::lock_guard<std::mutex> lock(mutex_);
    return sent_;
  }
  // True once vttest has sent more than `before` bytes and then nothing for `quiet` seconds.
  bool Settled(size_t before, double quiet, double most) {
    auto start = std::chrono::steady_clock::now();
    size_t seen = before;
    auto since = start;
    while (Since(start) < most) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      size_t now = Sent().size();
      if (now != seen || now == before) {
        seen = now;
        since = std::chrono::steady_clock::now();
      } else if (Since(since) >= quiet) {
        return true;
      }
    }
    return false;
  }

  std::string slavePath;

 private:
  void FromProgram(const char* bytes, size_t n) {
    std::string keys;
    for (size_t i = 0; i < n; ++i) {
      if (bytes[i] == '\x13') {
        held_ = true;
      } else if (bytes[i] == '\x11') {
        held_ = false;
      } else {
        keys += bytes[i];
      }
    }
    if (!keys.empty()) (void)!write(vtMaster_, keys.data(), keys.size());
  }
  void Copy() {
    char buffer[4096];
    while (!stop_) {
      pollfd fds[2] = {{hostMaster_, POLLIN, 0}, {held_ ? -1 : vtMaster_, POLLIN, 0}};
      if (poll(fds, 2, 100) <= 0) continue;
      if (fds[0].revents & POLLIN) {
        ssize_t n = read(hostMaster_, buffer, sizeof buffer);
        if (n > 0) FromProgram(buffer, static_cast<size_t>(n));
      }
      if (fds[1].revents & POLLIN) {
        ssize_t n = read(vtMaster_, buffer, sizeof buffer);
        if (n <= 0) return;
        (void)!write(hostMaster_, buffer, static_cast<size_t>(n));
        std::lock_guard<std::mutex> lock(mutex_);
        sent_.append(buffer, static_cast<size_t>(n));
      }
    }
  }

  int hostMaster_ = -1;
  int hostSlave_ = -1;  // kept open so the line stays up between the program's opens
  int vtMaster_ = -1;
  pid_t child_ = -1;
  bool held_ = false;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::string sent_;
};

// Rows 1-24 as text without trailing blanks.
std::vector<std::string> LibvtermRows(const std::string& bytes) {
  VTerm* vt = vterm_new(24, 80);
  vterm_set_utf8(vt, 0);
  VTermScreen* screen = vterm_obtain_screen(vt);
  vterm_screen_reset(screen, 1);
  vterm_input_write(vt, bytes.data(), bytes.size());
  std::vector<std::string> rows;
  for (int row = 0; row < 24; ++row) {
    std::string text;
    for (int column = 0; column < 80; ++column) {
      VTermScreenCell cell{};
      vterm_screen_get_cell(screen, VTermPos{row, column}, &cell);
      AppendUtf8(text, cell.chars[0] == 0 ? U' ' : static_cast<char32_t>(cell.chars[0]));
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    rows.push_back(text);
  }
  vterm_free(vt);
  return rows;
}

std::vector<std::string> PaneRows(TmuxSession& tmux) {
  std::istringstream lines(tmux.Capture());
  std::vector<std::string> rows;
  for (std::string line; rows.size() < 24 && std::getline(lines, line);) {
    while (!line.empty() && line.back() == ' ') line.pop_back();
    rows.push_back(line);
  }
  rows.resize(24);
  return rows;
}

// Screen name -> "match" or the rule that makes it differ.
std::map<std::string, std::string> Fixture() {
  std::ifstream in(std::string(CHIPMATE_SOURCE_DIR) + "/tests/fixtures/vttest/screens.txt");
  std::map<std::string, std::string> out;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    size_t colon = line.find(": ");
    if (colon != std::string::npos) out[line.substr(0, colon)] = line.substr(colon + 2);
  }
  return out;
}

struct Visit {
  const char* screen;
  std::vector<std::string> keys;  // typed, through the program, to reach it
};

TEST(VttestEndToEnd, ScreensMatchLibvtermOrDifferByANamedRule) {
  struct stat st {};
  if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
  if (stat("/usr/bin/vttest", &st) != 0) GTEST_SKIP() << "vttest is not installed";
  if (stat(Built("chipmate").c_str(), &st) != 0) GTEST_SKIP() << "no program";
  VttestRelay relay;
  ASSERT_FALSE(relay.slavePath.empty());
  TmuxSession tmux;
  SystemOptions options;
  options.hostPortSettings = "COM2: 9600,N,8,1";
  SettingsRecord record = EncodeSettingsRecord(options, ProgrammingParameters{});
  std::ofstream(tmux.Dir() + "/CM.SET", std::ios::binary)
      .write(reinterpret_cast<const char*>(record.bytes.data()),
             static_cast<std::streamsize>(record.bytes.size()));
  ASSERT_TRUE(tmux.Start(
      80, 25,
      "cd " + tmux.Dir() + "\nenv TERM=tmux-256color LC_ALL=C.UTF-8 CMFILES=" + Built("data/") +
          " CMCOM1=/nonexistent CMCOM2=" + relay.slavePath + " " + Built("chipmate") + "\n"));
  ASSERT_TRUE(tmux.WaitFor("Select menu with Alt+highlighted letter")) << tmux.Capture();
  tmux.SendKeys({"M-u", "h"});
  ASSERT_TRUE(tmux.WaitFor("Press Alt-F1 to return to Chipmate")) << tmux.Capture();
  ASSERT_TRUE(relay.StartVttest());

  const Visit visits[] = {
      {"menu", {}},
      // vttest starts by asking ESC [ 0 c, which this terminal never answers; the first line
      // typed is taken as the answer.
      {"menu after the unanswered question", {"Enter"}},
      {"test 1, screen 1", {"1", "Enter"}},
      {"test 1, screen 2", {"Enter"}},
      {"test 1, screen 3", {"Enter"}},
      {"test 1, screen 4", {"Enter"}},
      {"test 1, screen 5", {"Enter"}},
      {"test 1, screen 6", {"Enter"}},
      {"menu again", {"Enter"}},
  };
  const std::map<std::string, std::string> fixture = Fixture();
  std::string report;
  for (const Visit& visit : visits) {
    SCOPED_TRACE(visit.screen);
    const size_t before = relay.Sent().size();
    if (!visit.keys.empty()) tmux.SendKeys(visit.keys);
    ASSERT_TRUE(relay.Settled(before, 1, 15)) << "vttest did not answer, or never fell quiet";
    auto listed = fixture.find(visit.screen);
    ASSERT_NE(listed, fixture.end()) << "not in the fixture; this run:\n" << report;
    std::vector<std::string> ours, theirs;
    int different = 0;  // first row that differs, from 1
    // On a loaded machine the program may still be drawing: a screen that should match is
    // looked at again before it counts as different.
    const int looks = listed->second == "match" ? 3 : 1;
    for (int look = 0; look < looks; ++look) {
      std::this_thread::sleep_for(std::chrono::milliseconds(look == 0 ? 300 : 1500));
      ours = PaneRows(tmux);
      theirs = LibvtermRows(relay.Sent());
      different = 0;
      for (int row = 0; row < 24 && different == 0; ++row)
        if (ours[static_cast<size_t>(row)] != theirs[static_cast<size_t>(row)]) different = row + 1;
      if (different == 0) break;
    }
    report += std::string(visit.screen) + ": " +
              (different == 0 ? "match" : "differs from row " + std::to_string(different)) + "\n";
    // VTTEST_DUMP=1 shows both screens row by row (ours, then libvterm's).
    if (getenv("VTTEST_DUMP") != nullptr) {
      for (size_t row = 0; row < 24; ++row)
        std::cerr << "|" << ours[row] << "\n|" << theirs[row] << "\n";
    }
    if (listed->second == "match" && different != 0) {
      const size_t row = static_cast<size_t>(different - 1);
      ADD_FAILURE() << "row " << different << "\nours:     " << ours[row]
                    << "\nlibvterm: " << theirs[row];
    }
  }
  std::cerr << report;
  tmux.SendKeys({"M-F1"});
}

}  // namespace

#endif
