// Runs a command in a detached tmux pane of a fixed size on a private server, types into it
// and reads the pane back as text and colours. Every wait is bounded; the server is killed
// when the session goes.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

class TmuxSession {
 public:
  TmuxSession();
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  static bool Available();

  // Starts `script` (shell commands) in a pane of the given size.
  bool Start(int columns, int rows, const std::string& script);
  void SendKeys(const std::vector<std::string>& keys);
  void Resize(int columns, int rows);
  // The pane as text, wrapped lines joined; with colours, SGR sequences stay in.
  std::string Capture(bool colours = false);
  // Polls the pane until `text` shows, up to `seconds`; true when it did.
  bool WaitFor(const std::string& text, double seconds = 10);
  bool WaitGone(const std::string& text, double seconds = 10);
  // A tmux format of the pane, such as "#{alternate_on}".
  std::string Format(const std::string& format);
  std::string Dir() const { return dir_; }

 private:
  std::string Tmux(const std::string& args);

  std::string socket_;
  std::string dir_;
  bool started_ = false;
};

// One cell of a captured pane with the colours tmux reports (-1: the terminal default).
struct CapturedCell {
  std::string glyph;
  int fg = -1;
  int bg = -1;
};

// Reads `capture-pane -e` output into rows of cells, following its SGR sequences.
std::vector<std::vector<CapturedCell>> ParseColouredCapture(const std::string& capture);

namespace tmux_detail {

inline std::string Quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

inline std::string Run(const std::string& command) {
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return output;
  std::array<char, 4096> buffer;
  size_t n;
  while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) output.append(buffer.data(), n);
  pclose(pipe);
  return output;
}

inline int sessionCount = 0;

}  // namespace tmux_detail

inline TmuxSession::TmuxSession() {
  socket_ = "chipmate-e2e-" + std::to_string(getpid()) + "-" +
            std::to_string(++tmux_detail::sessionCount);
  char pattern[] = "/tmp/chipmate-e2e-XXXXXX";
  const char* made = mkdtemp(pattern);
  dir_ = made != nullptr ? made : "/tmp";
}

inline TmuxSession::~TmuxSession() {
  if (started_) Tmux("kill-server");
  tmux_detail::Run("rm -rf " + tmux_detail::Quote(dir_));
}

inline bool TmuxSession::Available() {
  return system("command -v tmux >/dev/null 2>&1") == 0;
}

inline std::string TmuxSession::Tmux(const std::string& args) {
  return tmux_detail::Run("env -u TMUX tmux -L " + socket_ + " -f /dev/null " + args + " 2>&1");
}

inline bool TmuxSession::Start(int columns, int rows, const std::string& script) {
  std::string path = dir_ + "/pane.sh";
  // Should this test process end without its destructor (a crash, a test timeout), the pane
  // ends itself a second later instead of leaving the server and the program behind.
  std::ofstream(path) << "( while kill -0 " << getpid()
                      << " 2>/dev/null; do sleep 1; done; kill 0 ) &\n"
                      << script << "\nexec sleep 600\n";
  started_ = true;
  Tmux("new-session -d -s e2e -x " + std::to_string(columns) + " -y " + std::to_string(rows) + " " +
       tmux_detail::Quote("sh " + path));
  return Format("#{session_name}") == "e2e";
}

inline void TmuxSession::SendKeys(const std::vector<std::string>& keys) {
  std::string args = "send-keys -t e2e";
  for (const std::string& k : keys) args += " " + tmux_detail::Quote(k);
  Tmux(args);
}

inline void TmuxSession::Resize(int columns, int rows) {
  Tmux("resize-window -t e2e -x " + std::to_string(columns) + " -y " + std::to_string(rows));
}

inline std::string TmuxSession::Capture(bool colours) {
  return Tmux(std::string("capture-pane -p -J -t e2e") + (colours ? " -e" : ""));
}

inline bool TmuxSession::WaitFor(const std::string& text, double seconds) {
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < end) {
    if (Capture().find(text) != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

inline bool TmuxSession::WaitGone(const std::string& text, double seconds) {
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < end) {
    if (Capture().find(text) == std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

inline std::string TmuxSession::Format(const std::string& format) {
  std::string value = Tmux("display-message -p -t e2e " + tmux_detail::Quote(format));
  while (!value.empty() && value.back() == '\n') value.pop_back();
  return value;
}

namespace tmux_detail {

inline void ApplySgr(const std::string& params, int& fg, int& bg) {
  std::vector<int> p{0};
  for (char c : params) {
    if (c == ';') {
      p.push_back(0);
    } else if (c >= '0' && c <= '9') {
      p.back() = p.back() * 10 + (c - '0');
    }
  }
  for (size_t i = 0; i < p.size(); ++i) {
    int v = p[i];
    if (v == 0) {
      fg = bg = -1;
    } else if (v >= 30 && v <= 37) {
      fg = v - 30;
    } else if (v >= 90 && v <= 97) {
      fg = v - 90 + 8;
    } else if (v == 39) {
      fg = -1;
    } else if (v >= 40 && v <= 47) {
      bg = v - 40;
    } else if (v >= 100 && v <= 107) {
      bg = v - 100 + 8;
    } else if (v == 49) {
      bg = -1;
    } else if ((v == 38 || v == 48) && i + 2 < p.size() && p[i + 1] == 5) {
      (v == 38 ? fg : bg) = p[i + 2];
      i += 2;
    }
  }
}

}  // namespace tmux_detail

inline std::vector<std::vector<CapturedCell>> ParseColouredCapture(const std::string& capture) {
  std::vector<std::vector<CapturedCell>> rows(1);
  int fg = -1;
  int bg = -1;
  for (size_t i = 0; i < capture.size();) {
    auto b = static_cast<unsigned char>(capture[i]);
    if (b == '\n') {
      rows.emplace_back();
      ++i;
    } else if (b == 0x1b && i + 1 < capture.size() && capture[i + 1] == '[') {
      size_t j = i + 2;
      while (j < capture.size() && !(capture[j] >= 0x40 && capture[j] <= 0x7e)) ++j;
      if (j < capture.size() && capture[j] == 'm')
        tmux_detail::ApplySgr(capture.substr(i + 2, j - i - 2), fg, bg);
      i = j + 1;
    } else {
      size_t length = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
      rows.back().push_back(CapturedCell{capture.substr(i, length), fg, bg});
      i += length;
    }
  }
  return rows;
}
