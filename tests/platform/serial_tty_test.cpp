// The tty device on a pseudo-terminal pair: termios set-up, traffic, exclusive use, hang-up.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/tty_device.h"
#include "support/eventually.h"

namespace {

struct PtyPair : ::testing::Test {
  void SetUp() override {
    char name[256] = {};
    ASSERT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0);
    path = name;
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
  }
  void TearDown() override {
    if (master >= 0) close(master);
    if (slave >= 0) close(slave);
  }
  termios SlaveTermios() const {
    termios t{};
    EXPECT_EQ(tcgetattr(slave, &t), 0);
    return t;
  }
  std::string DrainMaster() {
    std::string out;
    char buffer[512];
    ssize_t n;
    while ((n = read(master, buffer, sizeof buffer)) > 0)
      out.append(buffer, static_cast<size_t>(n));
    return out;
  }
  int master = -1;
  int slave = -1;
  std::string path;
};

struct TermiosRow {
  SerialLineSettings line;
  speed_t speed;
  tcflag_t set;    // frame bits that must be on
  tcflag_t clear;  // frame bits that must be off
};
constexpr TermiosRow kTermiosRows[] = {
    {{110, 'N', 8, 1}, B110, CS8, PARENB | CSTOPB},
    {{150, 'N', 8, 1}, B150, CS8, PARENB | CSTOPB},
    {{300, 'O', 7, 1}, B300, CS7 | PARENB | PARODD, CMSPAR | CSTOPB},
    {{600, 'N', 8, 2}, B600, CS8 | CSTOPB, PARENB},
    {{1200, 'E', 7, 2}, B1200, CS7 | PARENB | CSTOPB, PARODD | CMSPAR},
    {{2400, 'N', 8, 1}, B2400, CS8, PARENB},
    {{4800, 'N', 8, 1}, B4800, CS8, PARENB},
    {{9600, 'M', 8, 1}, B9600, CS8 | PARENB | PARODD | CMSPAR, CSTOPB},
    {{19200, 'S', 8, 2}, B19200, CS8 | PARENB | CMSPAR | CSTOPB, PARODD},
    {{38400, 'N', 8, 1}, B38400, CS8, PARENB},
    {{57600, 'E', 8, 1}, B57600, CS8 | PARENB, PARODD | CMSPAR},
    {{115200, 'N', 8, 1}, B115200, CS8, PARENB},
};

TEST(TtyTermios, EveryRateParityAndFrame) {
  for (const TermiosRow& r : kTermiosRows) {
    SCOPED_TRACE(testing::Message()
                 << r.line.baud << r.line.parity << r.line.dataBits << r.line.stopBits);
    termios t{};
    ASSERT_TRUE(TtyTermios(r.line, t));
    EXPECT_EQ(cfgetospeed(&t), r.speed);
    EXPECT_EQ(cfgetispeed(&t), r.speed);
    EXPECT_EQ(t.c_cflag & CSIZE, r.line.dataBits == 7 ? tcflag_t{CS7} : tcflag_t{CS8});
    EXPECT_EQ(t.c_cflag & r.set, r.set);
    EXPECT_EQ(t.c_cflag & r.clear, 0u);
    EXPECT_EQ(t.c_cflag & (CLOCAL | CREAD), tcflag_t{CLOCAL | CREAD});
    EXPECT_EQ(t.c_cflag & CRTSCTS, 0u);
    EXPECT_EQ(t.c_iflag & (IXON | IXOFF | ICRNL | ISTRIP), 0u);  // the kit paces the line itself
    EXPECT_EQ(t.c_oflag & OPOST, 0u);
    EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG), 0u);
    EXPECT_EQ(t.c_cc[VMIN], 1);
  }
  termios t{};
  EXPECT_FALSE(TtyTermios({14400, 'N', 8, 1}, t));
  EXPECT_FALSE(TtyTermios({9600, 'X', 8, 1}, t));
  EXPECT_FALSE(TtyTermios({9600, 'N', 6, 1}, t));
  EXPECT_FALSE(TtyTermios({9600, 'N', 8, 3}, t));
}

// A pseudo-terminal keeps the rate and stop bits but always reports 8 bits without parity.
TEST_F(PtyPair, EverySettingOpensAndTheRateReachesTheDevice) {
  for (const TermiosRow& r : kTermiosRows) {
    SCOPED_TRACE(r.line.baud);
    auto device = MakeTtyDevice(path);
    ASSERT_EQ(device->Open(path, r.line).error, SerialOpenError::kNone);
    termios t = SlaveTermios();
    EXPECT_EQ(cfgetospeed(&t), r.speed);
    EXPECT_EQ(t.c_cflag & CSTOPB, r.set & CSTOPB);
    EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG), 0u);
    EXPECT_EQ(t.c_iflag & (IXON | IXOFF), 0u);
    device->Close();
  }
}

TEST_F(PtyPair, RatesTheKitDoesNotOfferAreRefused) {
  auto device = MakeTtyDevice(path);
  EXPECT_EQ(device->Open(path, {14400, 'N', 8, 1}).error, SerialOpenError::kBadSettings);
  EXPECT_EQ(device->Open(path, {9600, 'X', 8, 1}).error, SerialOpenError::kBadSettings);
  EXPECT_EQ(device->PollFd(), -1);
}

TEST_F(PtyPair, BytesFlowBothWaysWithoutWaiting) {
  auto device = MakeTtyDevice(path);
  ASSERT_EQ(device->Open(path, {9600, 'N', 8, 1}).error, SerialOpenError::kNone);
  uint8_t buffer[64];
  EXPECT_EQ(device->Read(buffer), 0);  // nothing waiting: no wait, no error
  ASSERT_EQ(write(master, "OK>\r\n\x13\xff", 7), 7);
  long n = 0;
  ASSERT_TRUE(Eventually([&] {
    long got = device->Read(std::span<uint8_t>(buffer + n, sizeof buffer - static_cast<size_t>(n)));
    if (got > 0) n += got;
    return n >= 7;
  }));
  ASSERT_EQ(n, 7);  // raw: no CR translation, XOFF and 0xFF are data
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 7), "OK>\r\n\x13\xff");
  const uint8_t command[] = {'B', '\r', '\n'};
  EXPECT_EQ(device->Write(command), 3);
  std::string echoed;
  EXPECT_TRUE(Eventually([&] {
    echoed += DrainMaster();
    return echoed.size() >= 3;
  }));
  EXPECT_EQ(echoed, "B\r\n");
  EXPECT_TRUE(device->WaitWritable(0.1));
}

TEST_F(PtyPair, CloseRestoresTheSettingsFoundAtOpen) {
  termios before = SlaveTermios();
  auto device = MakeTtyDevice(path);
  ASSERT_EQ(device->Open(path, {2400, 'E', 7, 2}).error, SerialOpenError::kNone);
  device->Close();
  termios after = SlaveTermios();
  EXPECT_EQ(after.c_cflag, before.c_cflag);
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  EXPECT_EQ(cfgetospeed(&after), cfgetospeed(&before));
}

TEST_F(PtyPair, ASecondOpenIsRefusedAndLeavesThePortAlone) {
  auto first = MakeTtyDevice(path);
  ASSERT_EQ(first->Open(path, {9600, 'N', 8, 1}).error, SerialOpenError::kNone);
  auto second = MakeTtyDevice(path);
  EXPECT_EQ(second->Open(path, {300, 'E', 7, 2}).error, SerialOpenError::kBusy);
  termios now = SlaveTermios();
  EXPECT_EQ(cfgetospeed(&now), B9600);
  first->Close();
  EXPECT_EQ(second->Open(path, {300, 'E', 7, 2}).error, SerialOpenError::kNone);
}

// Another program holding the slave the way `hold` does, in a child; ended with SIGKILL.
pid_t HoldInChild(const std::string& path, void (*hold)(int fd)) {
  int ready[2];
  if (pipe(ready) != 0) return -1;
  pid_t child = fork();
  if (child == 0) {
    hold(open(path.c_str(), O_RDWR | O_NOCTTY));
    ssize_t ignored = write(ready[1], "x", 1);
    (void)ignored;
    pause();
    _exit(0);
  }
  char c;
  if (child < 0 || read(ready[0], &c, 1) != 1) child = -1;
  close(ready[0]);
  close(ready[1]);
  return child;
}

void EndHolder(pid_t child) {
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
}

TEST_F(PtyPair, APortLockedByAnotherProgramIsBusy) {
  const pid_t child = HoldInChild(path, [](int fd) { flock(fd, LOCK_EX); });
  ASSERT_GT(child, 0);
  termios before = SlaveTermios();
  auto device = MakeTtyDevice(path);
  EXPECT_EQ(device->Open(path, {300, 'E', 7, 2}).error, SerialOpenError::kBusy);
  EXPECT_EQ(SlaveTermios().c_cflag, before.c_cflag);  // locked before any termios call
  EndHolder(child);
  EXPECT_EQ(device->Open(path, {300, 'E', 7, 2}).error, SerialOpenError::kNone);
}

// Exclusive mode alone (no lock) is what some terminal programs use; root would get past it,
// so the port is refused for it as for a lock.
TEST_F(PtyPair, APortHeldExclusivelyByAnotherProgramIsBusyEvenForRoot) {
  const pid_t child = HoldInChild(path, [](int fd) { ioctl(fd, TIOCEXCL); });
  ASSERT_GT(child, 0);
  termios before = SlaveTermios();
  auto device = MakeTtyDevice(path);
  EXPECT_EQ(device->Open(path, {300, 'E', 7, 2}).error, SerialOpenError::kBusy);
  EXPECT_EQ(SlaveTermios().c_cflag, before.c_cflag);
  EndHolder(child);
  ioctl(slave, TIOCNXCL);  // the killed holder leaves the mode behind on the still-open tty
  EXPECT_EQ(device->Open(path, {300, 'E', 7, 2}).error, SerialOpenError::kNone);
}

TEST_F(PtyPair, HangUpMakesReadsAndWritesReportTheDeviceGone) {
  auto device = MakeTtyDevice(path);
  ASSERT_EQ(device->Open(path, {9600, 'N', 8, 1}).error, SerialOpenError::kNone);
  close(master);
  master = -1;
  uint8_t buffer[16];
  EXPECT_EQ(device->Read(buffer), -1);
  const uint8_t byte[] = {'x'};
  EXPECT_EQ(device->Write(byte), -1);
  device->Close();
}

TEST(TtyDevice, NamesThatAreNotSerialPorts) {
  auto device = MakeTtyDevice("/nonexistent/ttyS9");
  EXPECT_EQ(device->Open("/nonexistent/ttyS9", {}).error, SerialOpenError::kNotFound);
  EXPECT_EQ(device->Open("/dev/null", {}).error, SerialOpenError::kNotTty);
  EXPECT_FALSE(TtyDeviceExists("/nonexistent/ttyS9"));
  EXPECT_FALSE(TtyDeviceExists(CHIPMATE_SOURCE_DIR));
  EXPECT_TRUE(TtyDeviceExists("/dev/null"));
}

TEST(TtyDevice, PortNamesComeFromTheEnvironment) {
  unsetenv("CMCOM1");
  unsetenv("CMCOM2");
  EXPECT_EQ(SerialPortPathsFromEnvironment(),
            (std::array<std::string, 2>{"/dev/ttyS0", "/dev/ttyS1"}));
  setenv("CMCOM2", "/dev/ttyUSB0", 1);
  EXPECT_EQ(SerialPortPathsFromEnvironment()[1], "/dev/ttyUSB0");
  unsetenv("CMCOM2");
}

}  // namespace

namespace {

TEST_F(PtyPair, PermissionFailureNamesTheOwningGroup) {
  struct stat st {};
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // As a user outside the device's group (root could open anything).
    if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0))
      _exit(2);
    auto device = MakeTtyDevice(path);
    SerialOpenResult r = device->Open(path, {});
    std::string report = std::to_string(static_cast<int>(r.error)) + " " + r.deviceGroup;
    ssize_t ignored = write(pipeFds[1], report.data(), report.size());
    (void)ignored;
    _exit(0);
  }
  close(pipeFds[1]);
  char buffer[128] = {};
  ssize_t n = read(pipeFds[0], buffer, sizeof buffer - 1);
  close(pipeFds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  ASSERT_GT(n, 0);
  group* g = getgrgid(st.st_gid);
  std::string expected = std::to_string(static_cast<int>(SerialOpenError::kPermission)) + " " +
                         (g ? std::string(g->gr_name) : std::to_string(st.st_gid));
  EXPECT_EQ(std::string(buffer), expected);
}

TEST_F(PtyPair, BreakDoesNotHangOnADeviceWithoutOne) {
  auto device = MakeTtyDevice(path);
  ASSERT_EQ(device->Open(path, {9600, 'N', 8, 1}).error, SerialOpenError::kNone);
  EXPECT_TRUE(device->SetBreak(true));
  EXPECT_TRUE(device->SetBreak(false));
  EXPECT_EQ(device->LineCounts(), SerialLineCounts{});  // a pseudo-terminal counts nothing
}

}  // namespace
