// Opening the line: posix_openpt for a pseudo-terminal, termios raw mode for either end.
#include "line.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace emu {

namespace {

struct SpeedRow {
  int baud;
  speed_t code;
};
constexpr SpeedRow kSpeeds[] = {
    {300, B300},     {600, B600},       {1200, B1200},     {2400, B2400},
    {4800, B4800},   {9600, B9600},     {19200, B19200},   {38400, B38400},
    {57600, B57600}, {115200, B115200}, {230400, B230400},
};

bool SpeedCode(int baud, speed_t& code) {
  for (const SpeedRow& row : kSpeeds) {
    if (row.baud == baud) {
      code = row.code;
      return true;
    }
  }
  return false;
}

int SpeedOf(speed_t code) {
  for (const SpeedRow& row : kSpeeds)
    if (row.code == code) return row.baud;
  return 0;
}

bool MakeRaw(int fd, speed_t speed = B9600) {
  termios t{};
  if (tcgetattr(fd, &t) != 0) return false;
  cfmakeraw(&t);
  t.c_cflag |= CLOCAL | CREAD;
  cfsetispeed(&t, speed);
  cfsetospeed(&t, speed);
  return tcsetattr(fd, TCSANOW, &t) == 0;
}

SerialLine Failed(SerialLine line, const std::string& what) {
  line.error = what + ": " + std::strerror(errno);
  CloseLine(line);
  return line;
}

}  // namespace

SerialLine OpenPseudoTerminal() {
  SerialLine line;
  line.fd = posix_openpt(O_RDWR | O_NOCTTY);
  if (line.fd < 0) return Failed(line, "posix_openpt");
  if (grantpt(line.fd) != 0 || unlockpt(line.fd) != 0) return Failed(line, "grantpt");
  const char* name = ptsname(line.fd);
  if (name == nullptr) return Failed(line, "ptsname");
  line.path = name;
  line.slaveFd = open(name, O_RDWR | O_NOCTTY);
  if (line.slaveFd < 0) return Failed(line, "open " + line.path);
  // Raw until the PC side sets its own modes: no echo, no CR/LF translation.
  if (!MakeRaw(line.slaveFd)) return Failed(line, "tcsetattr");
  fcntl(line.fd, F_SETFL, fcntl(line.fd, F_GETFL) | O_NONBLOCK);
  return line;
}

SerialLine OpenSerialDevice(const std::string& path, int baud) {
  SerialLine line;
  line.path = path;
  speed_t speed = B9600;
  if (!SpeedCode(baud, speed)) {
    errno = EINVAL;
    return Failed(line, "speed " + std::to_string(baud));
  }
  line.fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  if (line.fd < 0) return Failed(line, "open " + path);
  if (!MakeRaw(line.fd, speed)) return Failed(line, "tcsetattr " + path);
  return line;
}

int SetLineSpeed(const SerialLine& line, int baud) {
  speed_t speed = B9600;
  termios t{};
  if (line.slaveFd >= 0 || !SpeedCode(baud, speed) || tcgetattr(line.fd, &t) != 0) return 0;
  tcdrain(line.fd);  // what is already written goes out at the old speed
  cfsetispeed(&t, speed);
  cfsetospeed(&t, speed);
  if (tcsetattr(line.fd, TCSADRAIN, &t) != 0) return 0;
  termios now{};
  return tcgetattr(line.fd, &now) == 0 ? SpeedOf(cfgetospeed(&now)) : 0;
}

void CloseLine(SerialLine& line) {
  if (line.fd >= 0) close(line.fd);
  if (line.slaveFd >= 0) close(line.slaveFd);
  line.fd = -1;
  line.slaveFd = -1;
}

}  // namespace emu
