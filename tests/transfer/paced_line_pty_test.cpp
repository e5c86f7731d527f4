// Loads and uploads over a real pseudo-terminal against an emulator that behaves like a real
// serial line: bytes at the line's rate, and its own XOFF whenever the PC's 100-byte pieces
// come faster than it takes them. The data must still arrive exactly, and the emulator's trace
// must show that the PC stopped on every XOFF. Also a programmer that never answers one
// command, and the switch of a tty (a socat cable) to 115200 baud for a high-speed load and
// back.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "files/file_access.h"
#include "link/serial_kit.h"
#include "link/serial_ports.h"
#include "operations/process_fixture.h"
#include "platform/file_names.h"
#include "platform/system_clock.h"
#include "screen/keys.h"
#include "support/box_closing_console.h"
#include "support/emulator_process.h"
#include "support/scratch_dir.h"
#include "support/screen_dump.h"
#include "support/sleeping_console.h"
#include "transfer/create_file.h"
#include "transfer/load_finish.h"
#include "transfer/load_from_file.h"

namespace {

constexpr std::size_t kRamBytes = 0x100000;

// socat joining two new pseudo-terminals as a null-modem cable joins two serial ports: each
// end has modes of its own, so the emulator's speed is its own to set and read back.
class Cable {
 public:
  Cable(const std::string& a, const std::string& b) {
    std::string program = "socat";
    std::string ends[2] = {"pty,rawer,link=" + a, "pty,rawer,link=" + b};
    char* argv[] = {program.data(), ends[0].data(), ends[1].data(), nullptr};
    pid_ = fork();
    if (pid_ == 0) {
      prctl(PR_SET_PDEATHSIG, SIGTERM);
      execvp(program.c_str(), argv);
      _exit(127);
    }
    for (int i = 0; i < 500 && !ready; ++i) {
      ready = access(a.c_str(), F_OK) == 0 && access(b.c_str(), F_OK) == 0;
      if (!ready) usleep(10000);
    }
  }
  ~Cable() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  Cable(const Cable&) = delete;
  Cable& operator=(const Cable&) = delete;
  bool ready = false;

 private:
  pid_t pid_ = -1;
};

struct PacedLine : ::testing::Test, ScratchDir {
  PacedLine() : ScratchDir("chipmate-paced") {}
  void SetUp() override { ASSERT_TRUE(Made()); }

  int Shell(const std::string& command) const {
    return std::system(("cd " + Dir() + " && " + command + " 2>/dev/null").c_str());
  }
  // `size` random bytes in image.bin, and srec_cat's Intel hex of them in data.hex.
  std::string MakeImage(std::size_t size) {
    std::mt19937 random(static_cast<uint32_t>(size));
    std::string image(size, '\0');
    for (char& b : image) b = static_cast<char>(random());
    std::ofstream(Path("image.bin"), std::ios::binary) << image;
    EXPECT_EQ(Shell("srec_cat image.bin -binary -o data.hex -intel"), 0);
    return image;
  }
  void Connect(Session& session, int type, const std::string& port) {
    PrepareSession(session, type);
    session.files.drives = ParseDriveMap("t=" + Dir());
    session.options.sumcheckPopup = kFalse;
    session.link.portPaths[0] = port;
    UseTtyDevices(session.link);
    InitSerialPorts(session);
  }
  // The emulator's trace lines that start with `head` (all of them without it).
  std::vector<std::string> Trace(const std::string& head = "") const {
    std::vector<std::string> lines;
    std::istringstream in(Read("trace.txt"));
    for (std::string line; std::getline(in, line);)
      if (line.rfind(head, 0) == 0) lines.push_back(line);
    return lines;
  }
  int Count(const std::string& line) const {
    int n = 0;
    for (const std::string& l : Trace(line)) n += l == line;
    return n;
  }
};

// 115200 bit/s is 11520 bytes a second: the 16 KiB image is about 39 KB of Intel hex, over
// three seconds on the line, and the PC's pieces come far faster than that. What the PC wrote
// before it could see an XOFF still comes through the system's queues, a few KB on a busy
// machine; a PC that ignored the XOFF would send on to the end of the file.
TEST_F(PacedLine, LoadsAndUploadsArriveExactlyWhileTheProgrammerHoldsThePc) {
  std::string image = MakeImage(0x4000);
  std::size_t fileBytes = Read("data.hex").size();
  const std::vector<std::string> paced = {"--type", "35", "--line-rate", "115200"};
  {
    std::vector<std::string> args = paced;
    args.insert(args.end(), {"--xoff-slack", "16384", "--ram-out", Path("ram.out"), "--trace",
                             Path("trace.txt")});
    EmulatorProcess emulator(args);
    ASSERT_FALSE(emulator.path.empty());
    SystemClock clock;
    OperatorAtPty console;
    Session session{clock, console};
    Connect(session, 35, emulator.path);
    session.parameters.ioFormat = 83;
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(LoadRamFromFile(session, false, "t:\\data.hex"), kLoadOk)
        << session.run.pendingMessage;
    std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    KitShutDown(session.link);
    emulator.Stop();
    std::string ram(kRamBytes, '\xFF');
    ram.replace(0, image.size(), image);
    EXPECT_TRUE(Read("ram.out") == ram);
    EXPECT_GE(took.count(), static_cast<double>(fileBytes) / 11520 * 0.9);  // the rate held
    EXPECT_GE(Count("EMU <13>"), 3);  // the programmer held the PC, often
    EXPECT_EQ(Count("EMU <13>"), Count("EMU <11>"));
    EXPECT_EQ(Trace("NOTE ").size(), 0u) << Trace("NOTE ")[0];  // and the PC stopped each time
  }
  std::vector<std::string> args = paced;
  args.insert(args.end(), {"--ram-image", Path("image.bin")});
  EmulatorProcess emulator(args);
  SystemClock clock;
  OperatorAtPty console;
  Session session{clock, console};
  Connect(session, 35, emulator.path);
  session.parameters.ioFormat = 83;
  session.parameters.ioBlockSize = "004000";
  EXPECT_EQ(CreateFileFromRam(session, "t:\\out.hex"), kCreateOk) << session.run.pendingMessage;
  KitShutDown(session.link);
  emulator.Stop();
  EXPECT_EQ(Shell("srec_cmp out.hex -intel image.bin -binary"), 0);
}

// The high-speed path paces itself on the programmer's XOFF and XON too: the record stream
// of a 16 KiB image runs at 115200 bit/s on the paced line, far slower than the PC writes it.
TEST_F(PacedLine, AHighSpeedLoadWaitsOnTheProgrammersXoff) {
  std::string image = MakeImage(0x4000);
  EmulatorProcess emulator({"--type", "5", "--line-rate", "9600", "--xoff-slack", "16384",
                            "--ram-out", Path("ram.out"), "--trace", Path("trace.txt")});
  ASSERT_FALSE(emulator.path.empty());
  SystemClock clock;
  OperatorAtPty console;
  Session session{clock, console};
  Connect(session, 5, emulator.path);
  session.parameters.ioFormat = 83;
  EXPECT_EQ(LoadRamFromFile(session, false, "t:\\data.hex"), kLoadOk) << session.run.pendingMessage;
  KitShutDown(session.link);
  emulator.Stop();
  std::string ram(kRamBytes, '\xFF');
  ram.replace(0, image.size(), image);
  EXPECT_TRUE(Read("ram.out") == ram);
  EXPECT_EQ(Trace("LINE "), (std::vector<std::string>{"LINE 115200", "LINE 9600"}));
  EXPECT_GE(Count("EMU <13>"), 1);
  EXPECT_EQ(Trace("NOTE ").size(), 0u) << Trace("NOTE ")[0];
}

// A programmer that never answers the transfer check after a load: the load ends with one
// "Timeout" box after the exchange's two seconds, not a hang, and the RAM counts as unknown.
TEST_F(PacedLine, ATransferCheckThatGetsNoAnswerEndsTheLoadWithOneTimeout) {
  MakeImage(0x400);
  EmulatorProcess emulator({"--type", "35", "--silent-to", "H", "--record", Path("record.txt")});
  ASSERT_FALSE(emulator.path.empty());
  SystemClock clock;
  OperatorAtPty console("Timeout ...");
  Session session{clock, console};
  Connect(session, 35, emulator.path);
  session.parameters.ioFormat = 83;
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(LoadRamFromFile(session, false, "t:\\data.hex"), kLoadFailed);
  std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  KitShutDown(session.link);
  emulator.Stop();
  EXPECT_EQ(console.boxes, 1);
  EXPECT_LT(took.count(), 10.0);
  EXPECT_EQ(session.run.statusSumcheck, "?");
  EXPECT_EQ(session.run.statusDataSource, "?");
  std::string record = Read("record.txt");
  EXPECT_EQ(record.substr(record.size() - 5), "\nI\nH\n");  // nothing after the check
}

// A high-speed load with the emulator on a tty: it goes to 115200 once the XON that opens the
// stream is out and back to 9600 before it answers the end of it, as the PC does on its side;
// the tty reads 9600 again afterwards.
TEST_F(PacedLine, OnATtyTheEmulatorFollowsAHighSpeedLoadTo115200AndBack) {
  std::string image = MakeImage(0x3000);
  Cable cable(Path("emu"), Path("pc"));
  ASSERT_TRUE(cable.ready) << "socat made no cable (scripts/deps.sh installs socat)";
  EmulatorProcess emulator({"--type", "5", "--tty", Path("emu"), "--ram-out", Path("ram.out"),
                            "--trace", Path("trace.txt")});
  ASSERT_EQ(emulator.path, Path("emu"));
  SystemClock clock;
  OperatorAtPty console;
  Session session{clock, console};
  Connect(session, 5, Path("pc"));
  session.parameters.ioFormat = 83;
  EXPECT_EQ(LoadRamFromFile(session, false, "t:\\data.hex"), kLoadOk) << session.run.pendingMessage;
  int fd = open(Path("emu").c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
  ASSERT_GE(fd, 0);
  termios t{};
  ASSERT_EQ(tcgetattr(fd, &t), 0);
  close(fd);
  EXPECT_EQ(cfgetospeed(&t), B9600);
  EXPECT_EQ(cfgetispeed(&t), B9600);
  KitShutDown(session.link);
  emulator.Stop();
  std::string ram(kRamBytes, '\xFF');
  ram.replace(0, image.size(), image);
  EXPECT_TRUE(Read("ram.out") == ram);
  ASSERT_EQ(Trace("LINE "), (std::vector<std::string>{"LINE 115200", "LINE 9600"}));
  std::vector<std::string> lines = Trace();
  auto at = [&lines](const std::string& line) {
    return static_cast<std::size_t>(std::find(lines.begin(), lines.end(), line) - lines.begin());
  };
  std::size_t up = at("LINE 115200");
  std::size_t down = at("LINE 9600");
  ASSERT_GT(up, 0u);
  EXPECT_EQ(lines[up - 1], "EMU <11>");  // the XON went out at 9600
  ASSERT_LT(up + 1, down);
  EXPECT_EQ(lines[up + 1].substr(0, 8), "PC  <81>");  // the stream came at 115200
  ASSERT_LT(down + 1, lines.size());
  EXPECT_EQ(lines[down + 1], "EMU ><0D><0A>");  // the answer went out at 9600 again
}

}  // namespace
