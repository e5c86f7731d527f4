// The device list update of an Omnix in the current directory against the emulator on the
// pseudo-terminal named on the command line, reporting its progress on standard output
// ("count N" each time the device count changes, "complete" once the update's end box shows),
// for the crash trial (device_update_crash.sh) to kill it at chosen points. With --load it only
// loads the device file, as the next start would: "loaded N" (the sections) or "not loaded".
#include <poll.h>

#include <cstdio>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "catalogue/device_file.h"
#include "catalogue/device_list_update.h"
#include "link/programmer_profile.h"
#include "link/serial_kit.h"
#include "link/serial_ports.h"
#include "operations/programmer_setup.h"
#include "platform/file_names.h"
#include "platform/system_clock.h"
#include "session/session.h"
#include "shell/startup_tables.h"
#include "support/screen_dump.h"

namespace {

// Reports what the update shows and closes its end box with Enter.
class ReportingConsole : public Console {
 public:
  int ReadKey() override {
    if (keys_.empty()) return 0;
    const int key = keys_.front();
    keys_.pop_front();
    return key;
  }
  bool KeyWaiting() override { return !keys_.empty(); }
  void PushKey(int key) override { keys_.push_front(key); }
  void FlushKeyboard() override { keys_.clear(); }
  MouseState Mouse() override { return {}; }
  void Present(const CellScreen& screen) override {
    for (const std::string& row : ScreenText(screen)) {
      const auto count = row.find("Total devices so far ... ");
      if (count != std::string::npos) {
        const std::string value = row.substr(count + 25, row.find(' ', count + 25) - count - 25);
        if (value != lastCount_) std::printf("count %s\n", value.c_str());
        lastCount_ = value;
      }
      if (row.find("Device update complete") != std::string::npos && !completed_) {
        std::printf("complete\n");
        completed_ = true;
        keys_.push_back(13);
      }
    }
    std::fflush(stdout);
  }
  void Bell() override {}
  void WaitForInput(double maxSeconds, std::span<const int> fds) override {
    if (!keys_.empty()) return;
    std::vector<pollfd> p;
    for (int fd : fds) p.push_back(pollfd{fd, POLLIN, 0});
    poll(p.data(), p.size(), static_cast<int>(std::min(maxSeconds, 1.0) * 1000) + 1);
  }

 private:
  std::deque<int> keys_;
  std::string lastCount_;
  bool completed_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  SystemClock clock;
  ReportingConsole console;
  Session session{clock, console};
  BuildStartupTables(session);
  session.files.drives = ParseDriveMap("c=/");
  session.options.programmerType = 5;
  (void)FillProgrammerCapabilities(5, session.capabilities);
  if (argc == 2 && std::strcmp(argv[1], "--load") == 0) {
    const bool loaded = LoadDeviceFile(session, false) == 0;
    std::printf(loaded ? "loaded %d\n" : "not loaded\n", session.catalogue.manufacturerCount);
    return loaded ? 0 : 1;
  }
  if (argc != 2) {
    std::fprintf(stderr, "usage: device_update_crash PTY | --load\n");
    return 2;
  }
  session.run.errorFileStatus = -1;  // no programmer errors are looked up here
  session.link.portPaths[0] = argv[1];
  UseTtyDevices(session.link);
  InitSerialPorts(session);
  UpdateDeviceList(session, QuerySystemConfiguration);
  KitShutDown(session.link);
  return 0;
}
