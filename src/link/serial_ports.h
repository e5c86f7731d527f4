// The serial port service: the programmer port and the host port over the serial kit, their
// settings strings, sending and receiving text, line error messages, break, waits and lines.
// Nothing here sends, receives or reports anything in simulation mode.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/serial_device.h"

struct Session;

// A settings string ("COM1: 9600,N,8,1") in the kit's terms.
struct PortSettings {
  int port = 1;     // 1 COM1, 2 anything else
  int baud = 9600;  // kit baud code: 110 ... 19200, 38 for 38400, 57 for 57600
  int parity = 0;   // kit parity code; -1 for a letter the kit does not know
  int dataBits = 8;
  int stopBits = 1;
};

inline constexpr int kPortKindProgrammer = 0;
inline constexpr int kPortKindHost = 1;

// ReceiveLine's result when a stop key ended the wait.
inline constexpr int kReceiveStopped = 2;

PortSettings ParsePortSettings(const std::string& settings);
// The 16-character settings string, the rate right-aligned in five columns; empty for a rate
// that does not fit (115200).
std::string BuildPortSettings(const std::string& portName, int bitsPerSecond, char parity,
                              int dataBits, int stopBits);
// The message for a port the kit could not open, with what the user can do about it.
std::string PortOpenFailureText(const std::string& settings, const std::string& devicePath,
                                const SerialOpenResult& why);

// Re-initialises the kit for the ports the two settings strings name.
void InitSerialPorts(Session& session);
// Closes every port (before a shell, an external program or the end of the run).
void ShutDownSerialPorts(Session& session);
// kind kPortKindProgrammer or any other for the host port; 0 when open.
[[nodiscard]] int OpenSerialPort(Session& session, int kind, const std::string& settings);
// New line settings for the open programmer port, without reopening it.
[[nodiscard]] int ApplyPortSettings(Session& session, const std::string& settings);
int PortBytesWaiting(Session& session, int port);
// Waits for room in the transmit buffer (until a stop key), queues the text and checks the
// line. Does nothing when skip is set.
[[nodiscard]] int SendPortText(Session& session, int port, std::string_view text, bool skip);
// Appends up to count waiting bytes to text without waiting; 0 or -1 as CheckPortErrors.
[[nodiscard]] int ReceivePortText(Session& session, int port, int count, std::string& text);
// 0.37 s of break on the programmer port.
void SendBreak(Session& session);
// 0, or -1 after showing the first line error found.
[[nodiscard]] int CheckPortErrors(Session& session, int port);
// Empties the port until 0.1 s pass without anything arriving.
void DrainPort(Session& session, int port);
// Empties the port until quietSeconds pass without anything arriving, giving up (and
// emptying it once more) after maxSeconds, so a line that never falls quiet cannot hold us.
void DrainPortUntilQuiet(Session& session, int port, double quietSeconds, double maxSeconds);
// Discards bytes until the character arrives (0) or the timeout passes (1).
[[nodiscard]] int WaitForCharacter(Session& session, int port, char character,
                                   double timeoutSeconds);
// The next non-empty CR LF line through the shared receive buffer: 0, -1 on a line error,
// kReceiveStopped when a stop key was pressed.
[[nodiscard]] int ReceiveLine(Session& session, int port, std::string& line);
// Sleeps until a port receives, a key arrives or the time passes; while a port paced by
// XON/XOFF holds bytes to send, only briefly, and sends them on before returning.
void WaitForPortInput(Session& session, double maxSeconds);
