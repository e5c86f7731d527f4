// The serial device on a Linux tty: termios line settings, an exclusive lock, error counts.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "platform/serial_device.h"

struct termios;

// A real tty device (serial port, USB adapter, pseudo-terminal).
std::unique_ptr<SerialDevice> MakeTtyDevice(const std::string& path);
// Fills a raw termios for the settings (starting from the one given); false when the tty
// cannot take them.
bool TtyTermios(const SerialLineSettings& settings, termios& t);
// True when the name is a character device this program could try to open.
bool TtyDeviceExists(const std::string& path);
// Device names of COM1 and COM2: CMCOM1 and CMCOM2, else /dev/ttyS0 and /dev/ttyS1.
std::array<std::string, 2> SerialPortPathsFromEnvironment();
