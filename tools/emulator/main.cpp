// cm-emulator: plays a device programmer in Computer Remote Control mode on a pseudo-terminal
// (or a real serial device), for trying and testing Chipmate without hardware.
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <deque>
#include <fstream>
#include <iostream>

#include "device_sources.h"
#include "engine.h"
#include "front_panel.h"
#include "host_line.h"
#include "line.h"
#include "options.h"
#include "pacing.h"
#include "ram_image.h"
#include "transfer_io.h"

namespace {

using Clock = std::chrono::steady_clock;

volatile sig_atomic_t stopRequested = 0;
void OnSignal(int) {
  stopRequested = 1;
}
// The operator at the front panel: SIGUSR1 selects TERMINAL CONTROL, SIGUSR2 COMPUTER CONTROL.
volatile sig_atomic_t panelTerminal = 0;
volatile sig_atomic_t panelComputer = 0;
void OnPanelSignal(int sig) {
  (sig == SIGUSR1 ? panelTerminal : panelComputer) = 1;
}

struct Pending {
  Clock::time_point due;
  std::string bytes;
};

// Everything the loop keeps between passes.
struct Loop {
  emu::EmulatorOptions options;
  emu::EngineState engine;
  emu::SerialLine line;
  std::ofstream record;
  std::ofstream trace;
  std::deque<Pending> queue;  // answers waiting for their time
  std::string output;         // bytes due, not yet taken by the line
  int commands = 0;
  bool hangUp = false;
  bool leverArmed = false;
  Clock::time_point leverAt;
  Clock::time_point lastInput = Clock::now();
  emu::TransferIo transferIo;  // RAM image files, load capture, timed load misbehaviours
  emu::HostLine host;          // the host computer on a second line, when asked for
  emu::LinePacing pacing;      // --line-rate: the line's rate and the receive flow control
  bool highSpeed = false;      // the line runs at 115200 for a high-speed load
};

// Input beyond this waits in the system's queue rather than in the programmer's buffer.
constexpr size_t kPacedInputLimit = 1 << 20;

std::string Disguise(const emu::EmulatorOptions& o, const std::string& answer) {
  if (answer.empty() || o.silent) return {};
  std::string out = o.garbage ? std::string("\x7f~#%$\xfe@!\r\n") : answer;
  if (o.holdXoff) out += '\x13';
  return out;
}

void Send(Loop& loop, const std::string& answer, int extraDelayMs = 0) {
  std::string bytes = Disguise(loop.options, answer);
  if (bytes.empty()) return;
  loop.queue.push_back(
      {Clock::now() + std::chrono::milliseconds(loop.options.delayMs + extraDelayMs), bytes});
}

// The device list goes out a line at a time when a pause between its lines is asked for.
void SendList(Loop& loop, const std::string& answer) {
  Clock::time_point due = Clock::now() + std::chrono::milliseconds(loop.options.delayMs);
  for (const std::string& line : emu::ReplyLines(answer)) {
    std::string bytes = Disguise(loop.options, line);
    if (!bytes.empty()) loop.queue.push_back({due, bytes});
    due += std::chrono::milliseconds(loop.options.list.pauseMs);
  }
}

void Trace(Loop& loop, const char* direction, std::string_view bytes) {
  if (loop.trace.is_open()) loop.trace << direction << emu::Printable(bytes) << '\n' << std::flush;
}

// The operator connecting another programmer: a type number in the model file, read before
// each input, makes the emulator play that model (with its device list) from then on.
void SwitchModelIfAsked(Loop& loop) {
  if (loop.options.modelFile.empty()) return;
  std::ifstream in(loop.options.modelFile);
  int type = 0;
  if (!(in >> type) || type == loop.options.type) return;
  const emu::ModelProfile* model = emu::FindModel(type);
  if (model == nullptr) return;
  emu::EngineConfig config = loop.engine.config;
  config.model = model;
  if (!loop.options.devicesDir.empty()) {
    config.devices.clear();
    if (!emu::LoadDeviceSources(loop.options.devicesDir, type, config.devices, config.version)
             .empty()) {
      return;
    }
  }
  loop.options.type = type;
  loop.engine = emu::MakeEngine(std::move(config));
}

// The programmer takes bytes from the PC.
void TakeInput(Loop& loop, std::string_view bytes) {
  SwitchModelIfAsked(loop);
  bool loading = loop.engine.mode == emu::InputMode::kReceive;
  loop.lastInput = Clock::now();
  std::string answer = emu::FeedWithTransferIo(loop.transferIo, loop.engine, bytes);
  if (loop.engine.listAnswered) {
    SendList(loop, answer);
    loop.engine.listAnswered = false;
  } else {
    Send(loop, answer, emu::TransferAnswerDelayMs(loop.transferIo, loop.engine.received));
  }
  if (loop.engine.hangUpRequested) loop.hangUp = true;
  if (!loading && loop.engine.mode == emu::InputMode::kReceive && loop.options.host.onLoad) {
    emu::HostStart(loop.host.peer);
  }
  for (const std::string& command : loop.engine.received) {
    if (loop.record.is_open()) loop.record << command << '\n' << std::flush;
    loop.commands += 1;
  }
  loop.engine.received.clear();
  if (loop.options.hangupAfter >= 0 && loop.commands >= loop.options.hangupAfter) {
    loop.hangUp = true;
  }
  if (loop.engine.waitingForStart && loop.options.leverMs >= 0 && !loop.leverArmed) {
    loop.leverArmed = true;
    loop.leverAt = Clock::now() + std::chrono::milliseconds(loop.options.leverMs);
  }
}

// Bytes have come over the line: taken at once, or at the line's rate when it is paced.
void Arrive(Loop& loop, std::string_view bytes) {
  Trace(loop, "PC  ", bytes);
  if (!emu::Paced(loop.pacing)) return TakeInput(loop, bytes);
  std::string note = emu::Arrive(loop.pacing, bytes);
  if (note.empty()) return;
  Trace(loop, "NOTE ", note);
  std::cerr << "cm-emulator: " << note << "\n";
}

// Writes what the line takes of `bytes`: how many it took (0 for none now), -1 when the line
// is gone.
ssize_t WriteLine(Loop& loop, std::string_view bytes) {
  if (bytes.empty()) return 0;
  ssize_t n = write(loop.line.fd, bytes.data(), bytes.size());
  if (n > 0) Trace(loop, "EMU ", bytes.substr(0, static_cast<size_t>(n)));
  if (n >= 0) return n;
  return errno == EAGAIN || errno == EINTR ? 0 : -1;
}

// The programmer of a paced line takes what the line's rate allows, and sends XOFF or XON
// ahead of everything else when its buffer says so.
bool PaceInput(Loop& loop, Clock::time_point now) {
  if (!emu::Paced(loop.pacing)) return true;
  emu::Advance(loop.pacing, now);
  std::string due = emu::TakeDue(loop.pacing);
  if (!due.empty()) TakeInput(loop, due);
  ssize_t n = WriteLine(loop, loop.pacing.control);
  if (n > 0) emu::ControlSent(loop.pacing, static_cast<size_t>(n));
  return n >= 0;
}

// The PC runs its port at 115200 for a high-speed load and restores its own speed before it
// reads the answer; the line here follows, once the XON that opens the load is out and before
// the answer that ends it.
void FollowLineSpeed(Loop& loop) {
  bool high = loop.engine.mode == emu::InputMode::kReceive &&
              loop.engine.transfer.kind == emu::Transfer::Kind::kHighSpeed;
  if (high == loop.highSpeed) return;
  if (high && (!loop.queue.empty() || !loop.output.empty())) return;
  loop.highSpeed = high;
  int baud = high ? 115200 : loop.options.line.baud;
  emu::SetRate(loop.pacing, high ? 115200 : loop.options.line.rateBaud);
  if (!loop.options.tty.empty()) baud = emu::SetLineSpeed(loop.line, baud);
  if (!loop.options.tty.empty() || emu::Paced(loop.pacing)) {
    Trace(loop, "LINE ", std::to_string(baud));
  }
}

// Moves due answers to the line and writes what the line takes; false when the line is gone.
bool Flush(Loop& loop) {
  Clock::time_point now = Clock::now();
  if (!PaceInput(loop, now)) return false;
  FollowLineSpeed(loop);
  if (panelTerminal) {
    panelTerminal = 0;
    Send(loop, emu::SelectTerminalControl(loop.engine));
  }
  if (panelComputer) {
    panelComputer = 0;
    Send(loop, emu::SelectComputerControl(loop.engine));
  }
  while (!loop.queue.empty() && loop.queue.front().due <= now) {
    loop.output += loop.queue.front().bytes;
    loop.queue.pop_front();
  }
  if (loop.engine.mode == emu::InputMode::kReceive) {
    std::chrono::duration<double> quiet = now - loop.lastInput;
    Send(loop, emu::LineQuiet(loop.engine, quiet.count()));
  }
  int nextMs = -1;
  loop.output += emu::DueTransferBytes(loop.transferIo, loop.engine, nextMs);
  if (loop.leverArmed && loop.leverAt <= now) {
    loop.leverArmed = false;
    Send(loop, emu::PressStart(loop.engine));
  }
  if (loop.engine.outputPaused) return true;
  std::string_view due = loop.output;
  if (emu::Paced(loop.pacing)) due = due.substr(0, emu::OutputAllowance(loop.pacing));
  ssize_t n = WriteLine(loop, due);
  if (n <= 0) return n == 0;
  loop.output.erase(0, static_cast<size_t>(n));
  if (emu::Paced(loop.pacing)) emu::Sent(loop.pacing, static_cast<size_t>(n));
  return true;
}

// The host writes what is due; its XOFF and XON were taken in the pass before.
void ServeHost(Loop& loop) {
  if (loop.host.line.fd < 0) return;
  std::string written = emu::WriteHostLine(loop.host);
  if (!written.empty()) Trace(loop, "HOST", written);
}

int PollTimeout(const Loop& loop) {
  int timeout = 100;  // signals are noticed at least this often
  if (!loop.output.empty() && !loop.engine.outputPaused) timeout = 5;
  Clock::time_point now = Clock::now();
  auto until = [&](Clock::time_point t) {
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(t - now).count();
    return static_cast<int>(std::max<long long>(0, ms));
  };
  if (!loop.queue.empty()) timeout = std::min(timeout, until(loop.queue.front().due));
  if (loop.leverArmed) timeout = std::min(timeout, until(loop.leverAt));
  if (loop.transferIo.xonArmed) timeout = std::min(timeout, until(loop.transferIo.xonAt));
  if (loop.engine.mode == emu::InputMode::kReceive) timeout = std::min(timeout, 50);
  if (int host = emu::HostTimeoutMs(loop.host); host >= 0) timeout = std::min(timeout, host);
  int paced = emu::PacingWakeMs(loop.pacing, !loop.output.empty() && !loop.engine.outputPaused);
  if (paced >= 0) timeout = std::min(timeout, paced);
  return timeout;
}

// Closing the master discards what the PC has not read yet; give it a second to read first.
// The pty moves written bytes to the PC's queue a little later (on a loaded machine, much
// later), so first wait up to a second for them to show there, unless the PC took them already.
// Once they are taken, a short grace lets the PC finish the pass that read them before its
// next read meets the hang-up.
void LetThePcRead(const Loop& loop) {
  if (loop.line.slaveFd < 0) return;
  auto waiting = [&loop] {
    int n = 0;
    return ioctl(loop.line.slaveFd, FIONREAD, &n) == 0 ? n : 0;
  };
  for (int i = 0; i < 1000 && waiting() == 0; ++i) usleep(1000);
  for (int i = 0; i < 100 && waiting() > 0; ++i) usleep(10000);
  usleep(250000);
}

int Run(Loop& loop) {
  if (loop.options.holdXoff) loop.output += '\x13';
  while (!stopRequested) {
    if (!Flush(loop)) return 0;
    if (loop.hangUp && loop.queue.empty() && loop.output.empty()) {
      LetThePcRead(loop);
      return 0;
    }
    ServeHost(loop);
    // A paced programmer's buffer is large, not endless: beyond it the system's queue holds.
    short events = loop.pacing.input.size() < kPacedInputLimit ? POLLIN : 0;
    pollfd fds[2] = {{loop.line.fd, events, 0}, {loop.host.line.fd, POLLIN, 0}};
    int ready = poll(fds, loop.host.line.fd >= 0 ? 2 : 1, PollTimeout(loop));
    if (ready < 0 && errno != EINTR) return 1;
    if (ready <= 0) continue;
    if (fds[1].revents & POLLIN) {
      std::string toHost = emu::ReadHostLine(loop.host);
      if (!toHost.empty()) Trace(loop, "PCH ", toHost);
    }
    const pollfd& p = fds[0];
    if (p.revents & POLLIN) {
      char buf[4096];
      ssize_t n = read(loop.line.fd, buf, sizeof buf);
      if (n > 0 && !loop.hangUp) Arrive(loop, std::string_view(buf, static_cast<size_t>(n)));
      if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) return 0;
    } else if (p.revents & (POLLHUP | POLLERR | POLLNVAL)) {
      return 0;  // the serial device went away
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Loop loop;
  std::string error =
      emu::ParseOptions(std::vector<std::string>(argv + 1, argv + argc), loop.options);
  if (!error.empty()) {
    std::cerr << "cm-emulator: " << error << "\n"
              << emu::kUsage << emu::kListUsage << emu::kTransferUsage << emu::kLineUsage
              << emu::kHostUsage;
    return 2;
  }
  if (loop.options.help) {
    std::cout << emu::kUsage << emu::kListUsage << emu::kTransferUsage << emu::kLineUsage
              << emu::kHostUsage;
    return 0;
  }
  if (loop.options.version) {
    std::cout << "cm-emulator " << CM_EMULATOR_VERSION << "\n";
    return 0;
  }
  emu::EngineConfig config;
  config.model = emu::FindModel(loop.options.type);
  config.devices = emu::BuiltInDevices();
  if (!loop.options.devicesDir.empty()) {
    error = emu::LoadDeviceSources(loop.options.devicesDir, loop.options.type, config.devices,
                                   config.version);
    if (!error.empty()) {
      std::cerr << "cm-emulator: " << error << "\n";
      return 2;
    }
  }
  config.failures = loop.options.failures;
  config.rejects = loop.options.rejects;
  config.silentTo = loop.options.silentTo;
  config.emptySockets = loop.options.emptySockets;
  config.socketsA = loop.options.socketsA;
  config.socketsB = loop.options.socketsB;
  config.splitAnswers = loop.options.splitAnswers;
  config.ignoreEndText = loop.options.ignoreEndText;
  config.list = loop.options.list;
  config.readFaults = loop.options.readFaults;
  emu::ApplyTransferPlan(loop.options.transfer, config);
  loop.engine = emu::MakeEngine(std::move(config));
  loop.transferIo.plan = loop.options.transfer;
  loop.pacing = emu::MakePacing(loop.options.line);
  if (!loop.options.ramImage.empty()) {
    error = emu::LoadRamImage(loop.engine, loop.options.ramImage);
    if (!error.empty()) {
      std::cerr << "cm-emulator: " << error << "\n";
      return 2;
    }
  }

  loop.line = loop.options.tty.empty()
                  ? emu::OpenPseudoTerminal()
                  : emu::OpenSerialDevice(loop.options.tty, loop.options.line.baud);
  if (!loop.line.error.empty()) {
    std::cerr << "cm-emulator: " << loop.line.error << "\n";
    return 1;
  }
  if (!loop.options.record.empty()) {
    loop.record.open(loop.options.record, std::ios::trunc);
    if (!loop.record) {
      std::cerr << "cm-emulator: cannot write " << loop.options.record << "\n";
      return 1;
    }
  }
  if (!loop.options.trace.empty()) {
    loop.trace.open(loop.options.trace, std::ios::trunc);
    if (!loop.trace) {
      std::cerr << "cm-emulator: cannot write " << loop.options.trace << "\n";
      return 1;
    }
  }
  if (loop.options.host.wanted) {
    error = emu::OpenHostLine(loop.host, loop.options.host);
    if (!error.empty()) {
      std::cerr << "cm-emulator: host line: " << error << "\n";
      return 1;
    }
  }
  if (!loop.options.ptyLink.empty()) {
    unlink(loop.options.ptyLink.c_str());
    if (symlink(loop.line.path.c_str(), loop.options.ptyLink.c_str()) != 0) {
      std::cerr << "cm-emulator: cannot link " << loop.options.ptyLink << "\n";
      return 1;
    }
  }
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGHUP, &action, nullptr);
  struct sigaction panel {};
  panel.sa_handler = OnPanelSignal;
  sigaction(SIGUSR1, &panel, nullptr);
  sigaction(SIGUSR2, &panel, nullptr);
  signal(SIGPIPE, SIG_IGN);
  // The emulator holds its own slave open, so it never sees the line close: end it with the
  // program (a test, the run script) that started it, even when that one is killed.
  prctl(PR_SET_PDEATHSIG, SIGTERM);

  std::printf("PTY %s\n", loop.line.path.c_str());
  if (loop.host.line.fd >= 0) std::printf("HOST %s\n", loop.host.line.path.c_str());
  std::fflush(stdout);
  int status = Run(loop);
  emu::CloseTransferIo(loop.transferIo, loop.engine);
  emu::CloseLine(loop.line);
  emu::CloseHostLine(loop.host);
  if (!loop.options.ptyLink.empty()) unlink(loop.options.ptyLink.c_str());
  if (!loop.options.ramDump.empty()) {
    error = emu::DumpRamImage(loop.engine, loop.options.ramDump);
    if (!error.empty()) std::cerr << "cm-emulator: " << error << "\n";
  }
  return status;
}
