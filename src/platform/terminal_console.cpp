// The terminal console: raw mode, the alternate screen, mouse reporting, the size check and
// the wait in poll() on the terminal, the wake pipe of the signal handlers and the caller's
// descriptors.
#include "platform/terminal_console.h"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/signals.h"
#include "platform/terminal_caps.h"

namespace {

constexpr int kNeedColumns = CellScreen::kColumns;
constexpr int kNeedRows = CellScreen::kRows;
constexpr size_t kMouseQueueLimit = 64;
constexpr size_t kKeyQueueLimit = 256;

// Mouse reporting: buttons (1000), motion while a button is down (1002), SGR coordinates (1006).
constexpr const char* kMouseOn = "\x1b[?1000h\x1b[?1002h\x1b[?1006h";
constexpr const char* kMouseOff = "\x1b[?1006l\x1b[?1002l\x1b[?1000l";
constexpr const char* kAutowrapOff = "\x1b[?7l";
constexpr const char* kAutowrapOn = "\x1b[?7h";

bool LocaleIsUtf8() {
  std::string previous = std::setlocale(LC_CTYPE, nullptr);
  std::setlocale(LC_CTYPE, "");
  bool utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  std::setlocale(LC_CTYPE, previous.c_str());
  return utf8;
}

TerminalProfile ProfileFor(const TerminalCaps& caps) {
  TerminalProfile profile;
  const char* noColour = std::getenv("NO_COLOR");
  if ((noColour != nullptr && *noColour != '\0') || caps.colours < 8) {
    profile.colours = TerminalProfile::Colours::kNone;
  } else {
    profile.colours =
        caps.colours >= 16 ? TerminalProfile::Colours::kSixteen : TerminalProfile::Colours::kEight;
  }
  if (LocaleIsUtf8()) {
    profile.glyphs = TerminalProfile::Glyphs::kUtf8;
  } else if (!caps.lineDrawingPairs.empty() && !caps.enterLineDrawing.empty()) {
    profile.glyphs = TerminalProfile::Glyphs::kLineDrawing;
    profile.enterLineDrawing = caps.enterLineDrawing;
    profile.exitLineDrawing = caps.exitLineDrawing;
    SetLineDrawingPairs(profile, caps.lineDrawingPairs);
  } else {
    profile.glyphs = TerminalProfile::Glyphs::kAscii;
  }
  // GNU screen ignores REP whatever TERM its windows were given (often a copy of the outer
  // terminal's); what it leaves out would be missing from the screen.
  profile.repeat = caps.repeatCharacter && std::getenv("STY") == nullptr;
  profile.eraseCharacters = caps.eraseCharacters;
  profile.eraseLine = caps.eraseLine;
  profile.backgroundErase = caps.backgroundErase;
  return profile;
}

termios RawMode(termios t) {
  t.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL |
                                      IXON | IXOFF);
  t.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  // No ISIG: Ctrl-C, Ctrl-Z and Ctrl-\ arrive as keys.
  t.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  t.c_cflag |= CS8;
  t.c_cc[VMIN] = 0;  // reads return what is there; poll() does the waiting
  t.c_cc[VTIME] = 0;
  return t;
}

bool WindowSize(int fd, int& columns, int& rows) {
  winsize size{};
  if (ioctl(fd, TIOCGWINSZ, &size) != 0 || size.ws_col == 0) return false;
  columns = size.ws_col;
  rows = size.ws_row;
  return true;
}

// The message broken into lines of at most `width` characters at blanks.
std::vector<std::string> Wrap(const std::string& text, int width) {
  std::vector<std::string> lines{""};
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    std::string word = text.substr(start, end - start);
    size_t room = static_cast<size_t>(std::max(width, 1));
    if (!lines.back().empty() && lines.back().size() + 1 + word.size() > room) lines.push_back("");
    if (!lines.back().empty()) lines.back() += ' ';
    lines.back() += word.substr(0, room);
    start = end + 1;
  }
  return lines;
}

}  // namespace

std::string TerminalTooSmallMessage(int columns, int rows) {
  return "Chipmate needs a terminal of at least " + std::to_string(kNeedColumns) + " x " +
         std::to_string(kNeedRows) + "; this one is " + std::to_string(columns) + " x " +
         std::to_string(rows) + ". Please enlarge it.";
}

TerminalConsole::TerminalConsole(Clock& clock, int inputFd, int outputFd)
    : clock_(clock), in_(inputFd), out_(outputFd) {}

TerminalConsole::~TerminalConsole() {
  Close();
}

TerminalOpenStatus TerminalConsole::Open() {
  if (open_) return TerminalOpenStatus::kOpened;
  if (!isatty(in_) || !isatty(out_)) {
    openMessage_ = "Chipmate needs a terminal: its input and output must not be redirected.";
    return TerminalOpenStatus::kNotATerminal;
  }
  TerminalCaps caps = ReadTerminalCaps(out_);
  if (!caps.known || !caps.cursorAddressing) {
    const char* term = std::getenv("TERM");
    openMessage_ = std::string("Chipmate cannot drive this terminal (TERM=") +
                   (term != nullptr ? term : "") + "); please use a full-screen terminal.";
    return TerminalOpenStatus::kUnsupported;
  }
  if (WindowSize(out_, columns_, rows_) && (columns_ < kNeedColumns || rows_ < kNeedRows)) {
    // Printed on the terminal it names, so it is broken at blanks to fit its width.
    openMessage_.clear();
    for (const std::string& line : Wrap(TerminalTooSmallMessage(columns_, rows_), columns_)) {
      openMessage_ += (openMessage_.empty() ? "" : "\n") + line;
    }
    return TerminalOpenStatus::kTooSmall;
  }
  TerminalRestore restore;
  restore.fd = out_;
  if (tcgetattr(in_, &restore.saved) != 0) {
    openMessage_ = std::string("Chipmate cannot set up the terminal: ") + std::strerror(errno);
    return TerminalOpenStatus::kFailed;
  }
  restore.raw = RawMode(restore.saved);
  if (tcsetattr(in_, TCSADRAIN, &restore.raw) != 0 || pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) {
    openMessage_ = std::string("Chipmate cannot set up the terminal: ") + std::strerror(errno);
    tcsetattr(in_, TCSADRAIN, &restore.saved);
    return TerminalOpenStatus::kFailed;
  }
  profile_ = ProfileFor(caps);
  bell_ = caps.ringBell.empty() ? "\a" : caps.ringBell;
  decoder_.escDelay = EscDelayFromText(std::getenv("ESCDELAY"));
  restore.enter = caps.enterScreen + kAutowrapOff + "\x1b[?25l" + kMouseOn;
  if (profile_.glyphs == TerminalProfile::Glyphs::kLineDrawing) {
    restore.enter += caps.enableLineDrawing;
  }
  // Without an alternate screen, at least leave a clean one behind.
  restore.leave = std::string(kMouseOff) + "\x1b[0m" + profile_.exitLineDrawing + kAutowrapOn +
                  (caps.exitScreen.empty() ? "\x1b[H\x1b[2J" : "") + "\x1b[?25h" + caps.exitScreen;
  Write(restore.enter);
  modes_ = restore;
  InstallTerminalSignals(restore, wake_[1]);
  open_ = true;
  ForgetRenderedScreen(render_);
  return TerminalOpenStatus::kOpened;
}

namespace {

bool TerminalGone(int error) {
  return error == EIO || error == ENXIO || error == EPIPE || error == EBADF;
}

}  // namespace

void TerminalConsole::Close() {
  if (!open_) return;
  RestoreTerminalNow();
  close(wake_[0]);
  close(wake_[1]);
  wake_[0] = wake_[1] = -1;
  open_ = false;
}

void TerminalConsole::Write(const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(out_, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (TerminalGone(errno)) EndForLostTerminal();
      return;
    }
    done += static_cast<size_t>(n);
  }
}

void TerminalConsole::Present(const CellScreen& screen) {
  shown_ = screen;
  havePresented_ = true;
  Draw();
}

void TerminalConsole::Draw() {
  if (!open_ || tooSmall_ || !havePresented_ || handedOver_) return;
  std::string out;
  RenderScreen(render_, profile_, shown_, out);
  Write(out);
}

void TerminalConsole::CheckSize() {
  int columns = columns_;
  int rows = rows_;
  if (!WindowSize(out_, columns, rows)) return;
  bool changed = columns != columns_ || rows != rows_;
  columns_ = columns;
  rows_ = rows;
  if (columns < kNeedColumns || rows < kNeedRows) {
    if (tooSmall_ && !changed) return;
    tooSmall_ = true;
    ForgetRenderedScreen(render_);
    std::string out = "\x1b[0m\x1b[H\x1b[2J\x1b[?25l";
    int row = 1;
    for (const std::string& line : Wrap(TerminalTooSmallMessage(columns, rows), columns)) {
      out += "\x1b[" + std::to_string(row++) + "H" + line;
    }
    Write(out);
    return;
  }
  if (!tooSmall_ && !changed) return;
  tooSmall_ = false;
  ForgetRenderedScreen(render_);
  Draw();
}

void TerminalConsole::HandleWake() {
  char buffer[64];
  ssize_t n;
  bool resized = false;
  bool continued = false;
  while ((n = read(wake_[0], buffer, sizeof buffer)) > 0) {
    for (ssize_t i = 0; i < n; ++i) {
      resized |= buffer[i] == kWakeResize;
      continued |= buffer[i] == kWakeContinued;
    }
  }
  if (continued) {
    ForgetRenderedScreen(render_);
    if (!tooSmall_) Draw();
  }
  if (resized || continued) CheckSize();
}

void TerminalConsole::ReadInput() {
  char buffer[4096];
  bool any = false;
  while (true) {
    ssize_t n = read(in_, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    // Readable yet at its end, or failing as a hung-up terminal does: nobody is there to see
    // the program any more.
    if (!any && (n == 0 || (n < 0 && TerminalGone(errno)))) EndForLostTerminal();
    if (n <= 0) break;
    any = true;
    DecodeBytes(decoder_, std::string_view(buffer, static_cast<size_t>(n)),
                clock_.MonotonicSeconds(), events_);
  }
}

void TerminalConsole::TakeEvents() {
  for (const InputEvent& e : events_) {
    if (tooSmall_) continue;  // nothing the user sees: typing would act blindly
    if (e.isMouse) {
      if (mouseQueue_.size() >= kMouseQueueLimit) mouseQueue_.pop_front();
      mouseQueue_.push_back(e.mouse);
    } else if (keys_.size() < kKeyQueueLimit) {
      keys_.push_back(e.key);
    }
  }
  events_.clear();
}

bool TerminalConsole::Pump(double timeoutSeconds, std::span<const int> extraFds) {
  std::vector<pollfd> fds;
  bool watchInput = open_;
  fds.push_back(pollfd{watchInput ? in_ : -1, POLLIN, 0});
  fds.push_back(pollfd{open_ ? wake_[0] : -1, POLLIN, 0});
  for (int fd : extraFds) fds.push_back(pollfd{fd, POLLIN, 0});
  double wait = timeoutSeconds;
  double escapeDeadline = DecodeDeadline(decoder_);
  if (escapeDeadline >= 0) {
    wait = std::min(wait, std::max(0.0, escapeDeadline - clock_.MonotonicSeconds()));
  }
  constexpr double kLongestPollMs = 1e9;
  int ms = wait <= 0 ? 0 : static_cast<int>(std::min(std::ceil(wait * 1000), kLongestPollMs));
  int ready = poll(fds.data(), fds.size(), ms);
  bool extraReady = false;
  if (ready > 0) {
    if (fds[1].revents != 0) HandleWake();
    if (fds[0].revents != 0) ReadInput();
    for (size_t i = 2; i < fds.size(); ++i) extraReady |= fds[i].revents != 0;
  }
  DecodeTimeout(decoder_, clock_.MonotonicSeconds(), events_);
  TakeEvents();
  return extraReady;
}

void TerminalConsole::WaitForInput(double maxSeconds, std::span<const int> extraFds) {
  double deadline = clock_.MonotonicSeconds() + std::max(0.0, maxSeconds);
  while (keys_.empty() && mouseQueue_.empty()) {
    double left = deadline - clock_.MonotonicSeconds();
    if (Pump(std::max(0.0, left), extraFds)) return;
    if (left <= 0) return;
  }
}

int TerminalConsole::ReadKey() {
  Pump(0, {});
  if (keys_.empty()) return 0;
  int key = keys_.front();
  keys_.pop_front();
  return key;
}

bool TerminalConsole::KeyWaiting() {
  Pump(0, {});
  return !keys_.empty();
}

void TerminalConsole::FlushKeyboard() {
  Pump(0, {});
  keys_.clear();
}

MouseState TerminalConsole::Mouse() {
  Pump(0, {});
  if (!mouseQueue_.empty()) {
    mouse_ = mouseQueue_.front();
    mouseQueue_.pop_front();
  }
  return mouse_;
}

void TerminalConsole::Bell() {
  if (open_) Write(bell_);
}
