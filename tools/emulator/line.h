// The emulator's end of the serial line: a new pseudo-terminal or a real serial device.
#pragma once

#include <string>

namespace emu {

struct SerialLine {
  int fd = -1;        // what the emulator reads and writes (the pty master, or the tty)
  int slaveFd = -1;   // kept open so the master reads no EIO while the PC side is closed
  std::string path;   // what the PC opens
  std::string error;  // why opening failed
};

SerialLine OpenPseudoTerminal();
SerialLine OpenSerialDevice(const std::string& path);
void CloseLine(SerialLine& line);

}  // namespace emu
