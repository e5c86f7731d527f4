// The real console: the user's terminal in raw mode, drawn through the renderer, read through
// the key decoder. Open it once at start-up and Close it (or let it go) at exit.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/key_decoder.h"
#include "platform/signals.h"
#include "platform/terminal_renderer.h"

enum class TerminalOpenStatus {
  kOpened,
  kNotATerminal,  // standard input or output is not a terminal
  kUnsupported,   // TERM names no terminal with cursor addressing
  kTooSmall,      // fewer than 80 columns or 25 rows
  kFailed,        // the terminal refused raw mode
};

// "Chipmate needs a terminal of at least 80 x 25; this one is 80 x 24. Please enlarge it."
std::string TerminalTooSmallMessage(int columns, int rows);

class TerminalConsole : public Console {
 public:
  // The terminal is standard input and output unless other descriptors are given (tests).
  explicit TerminalConsole(Clock& clock, int inputFd = 0, int outputFd = 1);
  ~TerminalConsole() override;
  TerminalConsole(const TerminalConsole&) = delete;
  TerminalConsole& operator=(const TerminalConsole&) = delete;

  // Takes the terminal over. On failure the terminal is left as it was and OpenMessage()
  // says why, for printing on the ordinary screen.
  [[nodiscard]] TerminalOpenStatus Open();
  const std::string& OpenMessage() const { return openMessage_; }
  // Gives the terminal back exactly as it was found; safe to call twice.
  void Close();

  int ReadKey() override;
  bool KeyWaiting() override;
  void PushKey(int key) override { keys_.push_front(key); }
  void FlushKeyboard() override;
  MouseState Mouse() override;
  void Present(const CellScreen& screen) override;
  void Bell() override;
  void WaitForInput(double maxSeconds, std::span<const int> extraFds) override;
  void HandOverTerminal(const CellScreen& screen) override;
  void TakeBackTerminal() override;
  int TerminalFd() const override { return open_ ? in_ : -1; }

 private:
  // Reads whatever is waiting, waiting at most `timeoutSeconds`; true when an extra
  // descriptor became readable.
  bool Pump(double timeoutSeconds, std::span<const int> extraFds);
  void ReadInput();
  void TakeEvents();
  void HandleWake();
  void CheckSize();
  void Draw();
  void Write(const std::string& bytes);

  Clock& clock_;
  bool open_ = false;
  int in_ = 0;
  int out_ = 1;
  int wake_[2] = {-1, -1};
  TerminalRestore modes_;  // the user's settings and ours, and the bytes between them
  bool handedOver_ = false;
  std::string openMessage_;
  std::string bell_;

  TerminalProfile profile_;
  RenderState render_;
  CellScreen shown_{};  // the last screen presented, drawn again after a resize
  bool havePresented_ = false;
  int columns_ = 0;
  int rows_ = 0;
  bool tooSmall_ = false;

  KeyDecoderState decoder_;
  std::vector<InputEvent> events_;
  std::deque<int> keys_;
  std::deque<MouseState> mouseQueue_;  // presses and releases not yet seen by Mouse()
  MouseState mouse_{};
};
