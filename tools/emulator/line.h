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
// Raw, 8N1, at baud bits per second (one of the standard rates from 300 to 230400).
SerialLine OpenSerialDevice(const std::string& path, int baud);
// Sets the speed of a serial device opened above and returns the speed it then reads back (0
// when it cannot). Not for the pseudo-terminal: the PC shares its modes.
int SetLineSpeed(const SerialLine& line, int baud);
void CloseLine(SerialLine& line);

}  // namespace emu
