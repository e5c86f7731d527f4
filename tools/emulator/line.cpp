// Opening the line: posix_openpt for a pseudo-terminal, termios raw mode for either end.
#include "line.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace emu {

namespace {

bool MakeRaw(int fd) {
  termios t{};
  if (tcgetattr(fd, &t) != 0) return false;
  cfmakeraw(&t);
  t.c_cflag |= CLOCAL | CREAD;
  cfsetispeed(&t, B9600);
  cfsetospeed(&t, B9600);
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

SerialLine OpenSerialDevice(const std::string& path) {
  SerialLine line;
  line.path = path;
  line.fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  if (line.fd < 0) return Failed(line, "open " + path);
  if (!MakeRaw(line.fd)) return Failed(line, "tcsetattr " + path);
  return line;
}

void CloseLine(SerialLine& line) {
  if (line.fd >= 0) close(line.fd);
  if (line.slaveFd >= 0) close(line.slaveFd);
  line.fd = -1;
  line.slaveFd = -1;
}

}  // namespace emu
