// Terminal sessions over a real pseudo-terminal against the programmer emulator, on the real
// clock: the programmer's menus and RAM editor on types 5 and 75 (the command stream it
// recorded: ESC, the start text, the keys, the end text), the front panel of type 40 switched
// by the operator, and the plain terminal on the programmer port. After each, the next
// command is answered.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "link/contact.h"
#include "link/programmer_profile.h"
#include "link/protocol.h"
#include "link/serial_kit.h"
#include "link/serial_ports.h"
#include "link/terminal_session.h"
#include "platform/key_codes.h"
#include "platform/system_clock.h"
#include "screen/window_stack.h"
#include "session/session.h"
#include "shell/startup_tables.h"
#include "support/emulator_process.h"
#include "support/screen_dump.h"

namespace {

// A console played by a script: each step waits until the screen shows its text, then runs
// its action and types its keys. Its wait really sleeps on the port. A script that stalls for
// longer than a test should take ends the terminal and the boxes, and says so.
class ScriptedConsole : public Console {
 public:
  struct Step {
    std::string waitFor;
    std::vector<int> keys;
    std::function<void()> action = {};
  };
  explicit ScriptedConsole(std::vector<Step> steps) : steps_(std::move(steps)) {}

  int ReadKey() override {
    if (keys_.empty()) return 0;
    int key = keys_.front();
    keys_.erase(keys_.begin());
    return key;
  }
  bool KeyWaiting() override { return !keys_.empty(); }
  void PushKey(int key) override { keys_.insert(keys_.begin(), key); }
  void FlushKeyboard() override { keys_.clear(); }
  MouseState Mouse() override { return {}; }
  void Bell() override {}
  void Present(const CellScreen& screen) override {
    shown = screen;
    while (next_ < steps_.size() && Shows(screen, steps_[next_].waitFor)) {
      Step& step = steps_[next_++];
      if (step.action) step.action();
      keys_.insert(keys_.end(), step.keys.begin(), step.keys.end());
      stalledWaits_ = 0;
    }
  }
  void WaitForInput(double maxSeconds, std::span<const int> fds) override {
    if (!keys_.empty()) return;
    if (++stalledWaits_ > kStallLimit) {
      stalled = true;
      keys_ = {keys::kAltF1, keys::kEnter, keys::kEsc};
      return;
    }
    std::vector<pollfd> p;
    for (int fd : fds) p.push_back(pollfd{fd, POLLIN, 0});
    poll(p.data(), p.size(), static_cast<int>(maxSeconds * 1000) + 1);
  }
  bool Done() const { return next_ == steps_.size(); }

  CellScreen shown{};
  bool stalled = false;

 private:
  static constexpr int kStallLimit = 400;  // waits of up to half a second each
  static bool Shows(const CellScreen& screen, const std::string& text) {
    for (const std::string& row : ScreenText(screen))
      if (row.find(text) != std::string::npos) return true;
    return false;
  }
  std::vector<Step> steps_;
  size_t next_ = 0;
  std::vector<int> keys_;
  int stalledWaits_ = 0;
};

int NoSetup(Session&, int) {
  return 0;
}

std::string ScratchName(const std::string& name) {
  return ::testing::TempDir() + name + "_" + std::to_string(getpid());
}

struct TerminalOverPty {
  TerminalOverPty(int type, std::vector<ScriptedConsole::Step> steps,
                  std::vector<std::string> extra = {})
      : recordPath(ScratchName("terminal_record")),
        emulator([&] {
          std::vector<std::string> args{"--type", std::to_string(type), "--record", recordPath};
          args.insert(args.end(), extra.begin(), extra.end());
          return args;
        }()),
        console(std::move(steps)) {
    BuildStartupTables(session);
    session.options.programmerType = static_cast<int16_t>(type);
    (void)FillProgrammerCapabilities(type, session.capabilities);
    session.link.portPaths[0] = emulator.path;
    UseTtyDevices(session.link);
    InitSerialPorts(session);
    session.run.errorFileStatus = -1;
    PushFullScreenWindow(session);
  }
  ~TerminalOverPty() {
    ShutDownSerialPorts(session);
    unlink(recordPath.c_str());
  }
  std::string Record() {
    std::ifstream in(recordPath);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // The next programmer command after the terminal: contact, then an inquiry answered.
  void ExpectNextCommandAnswered() {
    ContactProgrammer(session, 1);
    EXPECT_EQ(session.run.programmerContacted, kTrue);
    ExchangeResult r = SendInquiry(session, "R", 5, "RESPOND DEVICE");
    EXPECT_EQ(r.error, kExchangeOk);
    EXPECT_NE(r.response.find('/'), std::string::npos) << r.response;
  }

  std::string recordPath;
  EmulatorProcess emulator;
  SystemClock clock;
  ScriptedConsole console;
  Session session{clock, console};
};

struct MenuCase {
  int type;
  int kind;
  std::vector<ScriptedConsole::Step> operator_;
  std::string expectedRecord;  // from the ESC on
};

TEST(TerminalOverPty, ProgrammersOwnMenusAndRamEditorInAndOut) {
  const std::vector<ScriptedConsole::Step> throughTheMenu = {{"MAIN MENU", {'E'}},
                                                             {"RAM EDITOR", {keys::kAltF1}}};
  const std::vector<ScriptedConsole::Step> straightIn = {{"RAM EDITOR", {keys::kAltF1}}};
  const std::string endText5 = "<1A>\n<1B>\nO\nP\nM\nR\n<0D>\n";
  const MenuCase cases[] = {
      {5, kTerminalInterface, throughTheMenu, "<1B>\n49]\nE\n" + endText5 + "U\n"},
      // The RAM editor's start text opens the editor itself.
      {5, kTerminalRamEditor, straightIn, "<1B>\n49]\nE\n" + endText5 + "U\n"},
      {75, kTerminalInterface, throughTheMenu, "<1B>\nE1]\nE\n<1B>\nU\n"},
      {75, kTerminalRamEditor, throughTheMenu, "<1B>\nE1]\nE\n<1B>\nU\n"},
  };
  for (const MenuCase& c : cases) {
    SCOPED_TRACE("type " + std::to_string(c.type) + " kind " + std::to_string(c.kind));
    TerminalOverPty f(c.type, c.operator_);
    ASSERT_FALSE(f.emulator.path.empty());
    EXPECT_TRUE(RunTerminal(f.session, c.kind, 0, NoSetup));
    EXPECT_FALSE(f.console.stalled) << ScreenPicture(f.console.shown);
    EXPECT_TRUE(f.console.Done());
    EXPECT_EQ(f.session.run.programmerContacted, kTrue);
    // XOFF and XON pace the programmer's screens; they are the line's, not the operator's.
    std::string record;
    std::istringstream lines(f.Record());
    for (std::string line; std::getline(lines, line);)
      if (line != "<13>" && line != "<11>") record += line + "\n";
    size_t from = record.find("<1B>");
    ASSERT_NE(from, std::string::npos) << record;
    EXPECT_EQ(record.substr(from), c.expectedRecord) << record;
    f.ExpectNextCommandAnswered();
  }
}

TEST(TerminalOverPty, FrontPanelOfType40SwitchedByTheOperator) {
  TerminalOverPty* fixture = nullptr;
  TerminalOverPty f(40, {});
  fixture = &f;
  f.console = ScriptedConsole({
      {"Select TERMINAL CONTROL from the programmer front panel",
       {keys::kEnter},
       [fixture] { fixture->emulator.Signal(SIGUSR1); }},
      {"RAM EDITOR", {'M', '0', '0', '0', '0', '1', '0', '=', 'A', '5', keys::kEnter}},
      {"000010  A5", {keys::kAltF1}},
      {"Select COMPUTER CONTROL from the programmer front panel",
       {keys::kEnter},
       [fixture] { fixture->emulator.Signal(SIGUSR2); }},
  });
  f.session.run.statusSumcheck = "12345678";
  ASSERT_FALSE(f.emulator.path.empty());
  EXPECT_TRUE(RunTerminal(f.session, kTerminalFrontPanel, 0, NoSetup));
  EXPECT_FALSE(f.console.stalled) << ScreenPicture(f.console.shown);
  EXPECT_TRUE(f.console.Done());
  EXPECT_EQ(f.session.run.statusSumcheck, "?");
  EXPECT_NE(f.Record().find("?\nM000010=A5\n"), std::string::npos) << f.Record();
  usleep(200 * 1000);  // the operator's switch reaches the emulator
  f.ExpectNextCommandAnswered();
}

TEST(TerminalOverPty, PlainTerminalOnTheProgrammerPortTalksToTheProgrammer) {
  TerminalOverPty f(5, {{"Press Alt-F1", {'U', keys::kEnter}}, {">", {keys::kAltF1}}});
  ASSERT_FALSE(f.emulator.path.empty());
  EXPECT_TRUE(RunTerminal(f.session, kTerminalPlain, kTerminalOnProgrammerPort, nullptr));
  EXPECT_FALSE(f.console.stalled) << ScreenPicture(f.console.shown);
  EXPECT_EQ(f.Record(), "U\n");
  EXPECT_EQ(f.session.run.programmerContacted, kFalse);
  f.ExpectNextCommandAnswered();
}

}  // namespace
