// A serial port on a Linux tty: exclusive open, termios settings, error counters, break.
#include "platform/tty_device.h"

#include <fcntl.h>
#include <grp.h>
#include <linux/serial.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace {

struct SpeedRow {
  int baud;
  speed_t speed;
};
constexpr SpeedRow kSpeeds[] = {
    {110, B110},     {150, B150},     {300, B300},     {600, B600},
    {1200, B1200},   {2400, B2400},   {4800, B4800},   {9600, B9600},
    {19200, B19200}, {38400, B38400}, {57600, B57600}, {115200, B115200},
};

bool SpeedOf(int baud, speed_t& speed) {
  for (const SpeedRow& row : kSpeeds)
    if (row.baud == baud) {
      speed = row.speed;
      return true;
    }
  return false;
}

}  // namespace

// Raw 8-bit line without the system's own flow control: the kit does XON/XOFF itself. VMIN 1
// makes an empty non-blocking read fail with EAGAIN, so a read of 0 bytes means hang-up.

bool TtyTermios(const SerialLineSettings& s, termios& t) {
  speed_t speed;
  if (!SpeedOf(s.baud, speed)) return false;
  if (s.dataBits != 7 && s.dataBits != 8) return false;
  if (s.stopBits != 1 && s.stopBits != 2) return false;
  cfmakeraw(&t);
  t.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY | INPCK | PARMRK | ISTRIP);
  t.c_iflag |= IGNBRK;
  t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | CSTOPB | PARENB | PARODD | CMSPAR | CRTSCTS);
  t.c_cflag |= CREAD | CLOCAL | (s.dataBits == 7 ? CS7 : CS8);
  if (s.stopBits == 2) t.c_cflag |= CSTOPB;
  switch (s.parity) {
    case 'N':
      break;
    case 'O':
      t.c_cflag |= PARENB | PARODD;
      break;
    case 'E':
      t.c_cflag |= PARENB;
      break;
    case 'M':
      t.c_cflag |= PARENB | CMSPAR | PARODD;
      break;
    case 'S':
      t.c_cflag |= PARENB | CMSPAR;
      break;
    default:
      return false;
  }
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
  cfsetispeed(&t, speed);
  cfsetospeed(&t, speed);
  return true;
}

namespace {

std::string GroupOf(const std::string& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return {};
  std::vector<char> buffer(4096);
  group g{};
  group* found = nullptr;
  if (getgrgid_r(st.st_gid, &g, buffer.data(), buffer.size(), &found) != 0 || !found)
    return std::to_string(st.st_gid);
  return found->gr_name;
}

SerialOpenError OpenErrorOf(int error) {
  switch (error) {
    case ENOENT:
    case ENODEV:
    case ENXIO:
      return SerialOpenError::kNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
      return SerialOpenError::kPermission;
    case EBUSY:
    case EWOULDBLOCK:
      return SerialOpenError::kBusy;
    default:
      return SerialOpenError::kOther;
  }
}

// The frame the device took must be the one asked for: an adapter without mark and space
// parity must not silently send odd parity. A pseudo-terminal carries bytes, not frames, and
// always reports 8 bits without parity; that is accepted.
bool FrameApplied(tcflag_t asked, tcflag_t took) {
  const tcflag_t frame = CSIZE | CSTOPB | PARENB | PARODD | CMSPAR;
  if ((asked & frame) == (took & frame)) return true;
  const tcflag_t bytesOnly = (asked & ~static_cast<tcflag_t>(CSIZE | PARENB)) | CS8;
  return (took & frame) == (bytesOnly & frame);
}

// True when some program has put the tty into exclusive mode; a kernel that cannot tell
// counts as not held (the lock still keeps out programs that lock).
bool HeldExclusively(int fd) {
  int exclusive = 0;
  return ioctl(fd, TIOCGEXCL, &exclusive) == 0 && exclusive != 0;
}

bool GoneError(int error) {
  return error == EIO || error == ENXIO || error == ENODEV || error == EPIPE;
}

class TtyDevice : public SerialDevice {
 public:
  ~TtyDevice() override { Close(); }

  SerialOpenResult Open(const std::string& path, const SerialLineSettings& settings) override {
    Close();
    int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return Failure(OpenErrorOf(errno), errno, path);
    // The lock comes before any termios call, so a port in use is left exactly as it was.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) return FailClosing(fd, SerialOpenError::kBusy, path);
    if (!isatty(fd)) return FailClosing(fd, SerialOpenError::kNotTty, path);
    // Another program may hold the port in exclusive mode without locking it; root gets past
    // exclusive mode, so it is asked for rather than relied on.
    if (HeldExclusively(fd)) return FailClosing(fd, SerialOpenError::kBusy, path);
    // Exclusive mode also keeps out programs that open the port without locking it; a tty
    // without it is still ours through the lock.
    (void)ioctl(fd, TIOCEXCL);
    if (tcgetattr(fd, &original_) != 0) {
      int error = errno;
      ioctl(fd, TIOCNXCL);
      return FailClosing(fd, OpenErrorOf(error), path, error);
    }
    fd_ = fd;
    if (!Configure(settings)) {
      Close();
      return {SerialOpenError::kBadSettings, 0, {}};
    }
    tcflush(fd_, TCIOFLUSH);
    return {};
  }

  bool Configure(const SerialLineSettings& settings) override {
    if (fd_ < 0) return false;
    termios t = original_;
    if (!TtyTermios(settings, t)) return false;
    if (tcsetattr(fd_, TCSADRAIN, &t) != 0) return false;
    // tcsetattr succeeds when any part applied: check that the rate and frame did.
    termios now{};
    if (tcgetattr(fd_, &now) != 0) return false;
    return cfgetospeed(&now) == cfgetospeed(&t) && FrameApplied(t.c_cflag, now.c_cflag);
  }

  long Read(std::span<uint8_t> out) override {
    if (fd_ < 0) return -1;
    if (out.empty()) return 0;
    ssize_t n = read(fd_, out.data(), out.size());
    if (n > 0) return n;
    if (n == 0) return -1;  // hang-up
    if (errno == EAGAIN || errno == EINTR) return 0;
    return -1;
  }

  long Write(std::span<const uint8_t> bytes) override {
    if (fd_ < 0) return -1;
    if (bytes.empty()) return 0;
    ssize_t n = write(fd_, bytes.data(), bytes.size());
    if (n >= 0) return n;
    if (errno == EAGAIN || errno == EINTR) return 0;
    return -1;
  }

  bool WaitWritable(double maxSeconds) override {
    if (fd_ < 0) return false;
    pollfd p{fd_, POLLOUT, 0};
    int ms = static_cast<int>(maxSeconds * 1000);
    return poll(&p, 1, ms) > 0 && (p.revents & POLLOUT);
  }

  bool WaitOutputBelow(size_t bytes, double maxSeconds) override {
    if (fd_ < 0) return false;
    timespec start{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    for (;;) {
      const long queued = OutputQueued();
      if (queued < 0 || static_cast<size_t>(queued) < bytes) return true;
      timespec now{};
      clock_gettime(CLOCK_MONOTONIC, &now);
      double waited = static_cast<double>(now.tv_sec - start.tv_sec) +
                      static_cast<double>(now.tv_nsec - start.tv_nsec) / 1e9;
      if (waited >= maxSeconds) return false;
      timespec step{0, 1000000};  // 1 ms: a few bytes at the fastest rate
      nanosleep(&step, nullptr);
    }
  }

  long OutputQueued() override {
    int queued = 0;
    if (fd_ < 0 || ioctl(fd_, TIOCOUTQ, &queued) != 0 || queued < 0) return -1;
    return queued;
  }

  void Discard(bool receive, bool transmit) override {
    if (fd_ < 0) return;
    if (receive && transmit)
      tcflush(fd_, TCIOFLUSH);
    else if (receive)
      tcflush(fd_, TCIFLUSH);
    else if (transmit)
      tcflush(fd_, TCOFLUSH);
  }

  bool SetBreak(bool on) override {
    if (fd_ < 0) return false;
    if (ioctl(fd_, on ? TIOCSBRK : TIOCCBRK) == 0) return true;
    // Devices without break start and stop get a timed break instead.
    if (on) return tcsendbreak(fd_, 0) == 0 || !GoneError(errno);
    return true;
  }

  int ModemStatus() override {
    int bits = 0;
    if (fd_ < 0 || ioctl(fd_, TIOCMGET, &bits) != 0) return 0;
    return (bits & TIOCM_CTS ? kModemCts : 0) | (bits & TIOCM_DSR ? kModemDsr : 0) |
           (bits & TIOCM_RNG ? kModemRing : 0) | (bits & TIOCM_CAR ? kModemCarrier : 0);
  }

  SerialLineCounts LineCounts() override {
    serial_icounter_struct c{};
    if (fd_ < 0 || ioctl(fd_, TIOCGICOUNT, &c) != 0) return {};
    return {static_cast<uint32_t>(c.overrun), static_cast<uint32_t>(c.parity),
            static_cast<uint32_t>(c.frame), static_cast<uint32_t>(c.buf_overrun)};
  }

  int PollFd() const override { return fd_; }

  void Close() override {
    if (fd_ < 0) return;
    tcflush(fd_, TCIFLUSH);
    tcsetattr(fd_, TCSANOW, &original_);
    ioctl(fd_, TIOCNXCL);
    close(fd_);
    fd_ = -1;
  }

 private:
  static SerialOpenResult Failure(SerialOpenError error, int systemError, const std::string& path) {
    SerialOpenResult r{error, systemError, {}};
    if (error == SerialOpenError::kPermission) r.deviceGroup = GroupOf(path);
    return r;
  }
  static SerialOpenResult FailClosing(int fd, SerialOpenError error, const std::string& path,
                                      int systemError = -1) {
    if (systemError < 0) systemError = errno;
    close(fd);
    return Failure(error, systemError, path);
  }

  int fd_ = -1;
  termios original_{};
};

}  // namespace

std::unique_ptr<SerialDevice> MakeTtyDevice(const std::string&) {
  return std::make_unique<TtyDevice>();
}

bool TtyDeviceExists(const std::string& path) {
  struct stat st {};
  return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISCHR(st.st_mode);
}

std::array<std::string, 2> SerialPortPathsFromEnvironment() {
  std::array<std::string, 2> paths{"/dev/ttyS0", "/dev/ttyS1"};
  const char* names[2] = {"CMCOM1", "CMCOM2"};
  for (size_t i = 0; i < 2; ++i)
    if (const char* value = std::getenv(names[i]); value && *value) paths[i] = value;
  return paths;
}
