// The serial kit's state: device names, the open ports with their ring buffers, flow control
// and line status, and the factory that makes the device of each port.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/serial_device.h"
#include "session/serial_ring.h"

// One port of the kit (COM1 or COM2) while it is served.
struct KitPort {
  bool open = false;
  // The device went away while open (unplugged, hung up): every call reports a line error
  // until the port is closed.
  bool lost = false;
  SerialLineSettings line{};
  ByteRing receive{};
  ByteRing transmit{};
  std::unique_ptr<SerialDevice> device;
  SerialOpenResult lastOpen{};  // why the last open failed, for the message

  // XON/XOFF: thresholds in per cent of the receive buffer.
  bool flowControl = false;
  int xonPercent = 20;
  int xoffPercent = 80;
  uint8_t xonChar = 17;
  uint8_t xoffChar = 19;
  bool xoffSent = false;      // we asked the other end to pause
  bool transmitHeld = false;  // the other end asked us to pause

  // Interrupts-off mask (1 receive, 2 transmit): the kit stops buffering that direction and
  // reads and writes go straight to the device.
  int interruptsOff = 0;

  uint16_t lineErrors = 0;       // 0x0200 overrun, 0x0400 parity, 0x0800 framing; read clears
  bool receiveOverflow = false;  // receive state 3; read clears
  bool receiveOverrun = false;   // port variable 234; flush clears
  SerialLineCounts counts{};     // the device's totals last seen
};

struct LinkState {
  // Device names of COM1 and COM2; the program sets them from CMCOM1 and CMCOM2.
  std::array<std::string, 2> portPaths{};
  // Makes the device of a port. The program puts in the tty factory, tests their fakes;
  // left empty, every port is "no device", so nothing reaches a real tty by accident.
  std::function<std::unique_ptr<SerialDevice>(const std::string& path)> makeDevice;
  std::function<bool(const std::string& path)> deviceExists;

  bool initialised = false;
  std::array<bool, 2> served{false, false};
  std::array<KitPort, 2> ports{};
};
