// Process Devices of every programmer type against the programmer emulator over a real
// pseudo-terminal, on the real clock: the command stream the emulator recorded must be the
// stream the same session sends to the emulator engine on the fake clock (whose order the
// other operation tests check), and the counts must come out by category.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <deque>
#include <fstream>
#include <string>
#include <vector>

#include "link/serial_kit.h"
#include "link/serial_ports.h"
#include "operations/process_devices.h"
#include "operations/process_fixture.h"
#include "platform/system_clock.h"
#include "support/emulator_process.h"
#include "support/screen_dump.h"

namespace {

using Commands = std::vector<std::string>;

// An operator at a real terminal: presses Enter at each Start prompt it is told to, then Esc;
// waits really sleep on the port.
class PtyOperator : public Console {
 public:
  int ReadKey() override {
    if (keys_.empty()) return 0;
    int k = keys_.front();
    keys_.pop_front();
    return k;
  }
  bool KeyWaiting() override { return !keys_.empty(); }
  void PushKey(int key) override { keys_.push_front(key); }
  void FlushKeyboard() override { keys_.clear(); }
  MouseState Mouse() override { return {}; }
  void Present(const CellScreen& screen) override {
    if (!keys_.empty()) return;
    for (const std::string& row : ScreenText(screen)) {
      if (row.find("to begin") == std::string::npos) continue;
      keys_.push_back(starts > 0 ? kEnter : kEsc);
      if (starts > 0) --starts;
      return;
    }
  }
  void Bell() override {}
  void WaitForInput(double maxSeconds, std::span<const int> fds) override {
    if (!keys_.empty()) return;
    std::vector<pollfd> p;
    for (int fd : fds) p.push_back(pollfd{fd, POLLIN, 0});
    poll(p.data(), p.size(), static_cast<int>(std::min(maxSeconds, 1.0) * 1000) + 1);
  }
  int starts = 0;

 private:
  std::deque<int> keys_;
};

Commands ReadRecord(const std::string& path) {
  Commands lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

bool SocketType(int type) {
  return type == 10 || type == 30 || type == 32;
}

// Operations of one device or set, which the failing one is counted in.
int OperationsPerDevice(int type) {
  if (type == 5 || type == 10 || type == 15 || type == 20) return 1;  // "P" only
  if (type == 60 || type == 65) return 2;                             // no illegal bit check
  return 3;
}

constexpr int kTypes[] = {5, 10, 15, 20, 30, 32, 35, 40, 42, 45, 50, 55, 60, 65, 70, 75};

TEST(ProcessDevicesOverPty, EveryTypeSendsTheStreamOfTheEngineRunAndCountsByCategory) {
  for (int type : kTypes) {
    SCOPED_TRACE("type " + std::to_string(type));
    int failing = 2 * OperationsPerDevice(type);  // the last operation of device 2
    std::string rule = std::to_string(failing) + ":0x24" + (SocketType(type) ? ":3" : "");
    std::string record =
        std::string(CHIPMATE_BINARY_DIR) + "/process_pty_" + std::to_string(type) + ".rec";
    EmulatorProcess emulator({"--type", std::to_string(type), "--record", record, "--fail", rule});
    ASSERT_FALSE(emulator.path.empty());

    SystemClock clock;
    PtyOperator op;
    op.starts = 3;
    Session session{clock, op};
    PrepareSession(session, type);
    std::string log = record + ".log";
    std::remove(log.c_str());
    session.options.logEnabled = kTrue;
    session.options.logFileName = log;
    session.link.portPaths[0] = emulator.path;
    UseTtyDevices(session.link);
    InitSerialPorts(session);
    auto began = std::chrono::steady_clock::now();
    ProcessDevices(session, kChoiceSelected);
    EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(30));
    KitShutDown(session.link);
    emulator.Stop();
    EXPECT_EQ(session.run.pendingMessage, "");

    // The same session on the engine, on the fake clock.
    ProcessFixture twin(type, {{failing, "", 0x24, SocketType(type) ? 3 : 0}});
    twin.StartDevices(3);
    ProcessDevices(twin.session, kChoiceSelected);
    Commands recorded = ReadRecord(record);
    EXPECT_EQ(recorded, twin.peer.Commands());
    if (recorded != twin.peer.Commands()) {
      for (std::size_t i = 0; i < std::max(recorded.size(), twin.peer.Commands().size()); ++i) {
        std::string a = i < recorded.size() ? recorded[i] : "-";
        std::string b = i < twin.peer.Commands().size() ? twin.peer.Commands()[i] : "-";
        if (a != b) ADD_FAILURE() << "from command " << i << ": " << a << " vs " << b;
        if (a != b) break;
      }
    }

    int sockets = type == 10 ? 8 : SocketType(type) ? 30 : 1;
    EXPECT_EQ(session.run.deviceCount, 3 * sockets);
    EXPECT_EQ(session.operations.resultCounts[1], 3 * sockets - 1);
    EXPECT_EQ(session.operations.resultCounts[5], 1);
    // The log entry's sixth line: passed, then the program failure in the programming group.
    Commands entry = ReadRecord(log);
    ASSERT_EQ(entry.size(), 6u);
    EXPECT_EQ(entry[5], std::to_string(3 * sockets - 1) + ",0,0,1,0,0\r");
    EXPECT_EQ(entry[4], "AMD AM27C256\r");
    std::remove(record.c_str());
    std::remove(log.c_str());
  }
}

}  // namespace
