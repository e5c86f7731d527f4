// Exchange benchmark against the programmer emulator on a pseudo-terminal: command exchanges
// per second, and the processor time spent while waiting on a programmer that never answers.
//   exchange_bench [path of cm-emulator]
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "link/protocol.h"
#include "link/serial_kit.h"
#include "link/serial_ports.h"
#include "platform/system_clock.h"
#include "session/session.h"
#include "session/startup_tables.h"
#include "shell/startup_tables.h"
#include "support/emulator_process.h"
#include "support/sleeping_console.h"

namespace {

double CpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

bool OpenPort(Session& session, const std::string& path) {
  BuildStartupTables(session);
  session.link.portPaths[0] = path;
  UseTtyDevices(session.link);
  session.options.programmerPortSettings = "COM1:19200,N,8,1";
  InitSerialPorts(session);
  session.run.programmerContacted = kTrue;
  return !path.empty() &&
         OpenSerialPort(session, kPortKindProgrammer, session.options.programmerPortSettings) == 0;
}

int Exchanges(const std::string& exe) {
  EmulatorProcess emulator(exe, {"--type", "5"});
  SystemClock clock;
  SleepingConsole console;
  Session session{clock, console};
  if (!OpenPort(session, emulator.path)) return 1;
  constexpr int kCount = 2000;
  double start = clock.MonotonicSeconds();
  double cpuBefore = CpuSeconds();
  int failures = 0;
  for (int i = 0; i < kCount; ++i) {
    ExchangeResult r = SendInquiry(session, "R", 2, "RESPOND DEVICE");
    if (r.error != kExchangeOk) ++failures;
  }
  double took = clock.MonotonicSeconds() - start;
  double cpu = CpuSeconds() - cpuBefore;
  std::printf(
      "exchanges: %d inquiries in %.3f s = %.0f per second (%d failed); %.1f us of "
      "processor time each, %.1f waits each\n",
      kCount, took, kCount / took, failures, 1e6 * cpu / kCount,
      static_cast<double>(console.waits) / kCount);
  ShutDownSerialPorts(session);
  return failures == 0 ? 0 : 1;
}

int SilentWait(const std::string& exe) {
  EmulatorProcess emulator(exe, {"--type", "5", "--silent"});
  SystemClock clock;
  SleepingConsole console;
  Session session{clock, console};
  if (!OpenPort(session, emulator.path)) return 1;
  constexpr double kWait = 5;
  double cpuBefore = CpuSeconds();
  double start = clock.MonotonicSeconds();
  ExchangeResult r = ExchangeCommand(session, 1, "P", true, kWait, true);
  double took = clock.MonotonicSeconds() - start;
  double cpu = CpuSeconds() - cpuBefore;
  std::printf(
      "silent wait: %.2f s waited (error %d), %.4f s processor time (%.3f %%), %ld wakeups\n", took,
      r.error, cpu, 100 * cpu / took, console.waits);
  ShutDownSerialPorts(session);
  return r.error == kExchangeTimeout ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::string exe = argc > 1 ? argv[1] : CHIPMATE_EMULATOR;
  int failed = Exchanges(exe);
  failed |= SilentWait(exe);
  return failed;
}
