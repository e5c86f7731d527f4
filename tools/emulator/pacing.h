// The line as a real serial line would be: bytes taken and sent no faster than its rate, and
// the programmer's own XOFF/XON when the PC's data comes faster than it is taken.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace emu {

struct LinePlan {
  int baud = 9600;    // the speed of a --tty device, and the line's speed outside high-speed
  int rateBaud = 0;   // --line-rate: pace the line at this many bits per second (0: no pacing)
  size_t high = 256;  // unprocessed input above this sends XOFF
  size_t low = 64;    // ... and below this XON again
  // Bytes the PC may still send after an XOFF before it counts as ignored. Over a pseudo-
  // terminal the PC's bytes and the XOFF both pass through the system's queues, so a PC that
  // stops at once may still have written a few pieces before it could see the XOFF.
  size_t slack = 4096;
};

// Takes the option at args[i] (and its value) when it is one of the line's; error says what
// was wrong with it. False when args[i] is none of them.
bool ParseLineOption(const std::vector<std::string>& args, size_t& i, LinePlan& plan,
                     std::string& error);

extern const char kLineUsage[];

struct LinePacing {
  using Clock = std::chrono::steady_clock;
  LinePlan plan;
  int baud = 0;         // the rate now: the plan's, or 115200 during a high-speed load
  std::string input;    // read from the line, not yet taken by the programmer
  std::string control;  // XOFF or XON to go out ahead of the answers
  double inputCredit = 0;
  double outputCredit = 0;
  Clock::time_point last{};
  bool xoffSent = false;  // an XOFF is due or out, and no XON yet
  bool xoffOut = false;   // the XOFF has gone out on the line
  int64_t sinceXoff = 0;  // bytes that came since it went out
  bool ignoredNoted = false;
};

inline bool Paced(const LinePacing& p) {
  return p.baud > 0;
}

LinePacing MakePacing(const LinePlan& plan);

// Bytes read from the line. A note for the trace when the PC goes on sending after an XOFF
// beyond the slack (once per XOFF), else empty.
std::string Arrive(LinePacing& p, std::string_view bytes);

// `count` bytes of `control` went out on the line.
void ControlSent(LinePacing& p, size_t count);

// Credit for the time passed since the last call; the programmer takes and sends no more than
// that.
void Advance(LinePacing& p, LinePacing::Clock::time_point now);

// The bytes the programmer takes now.
std::string TakeDue(LinePacing& p);

// How many answer bytes may go out now, and that `count` of them went.
size_t OutputAllowance(const LinePacing& p);
void Sent(LinePacing& p, size_t count);

// The high-speed load runs its line at another rate.
void SetRate(LinePacing& p, int baud);

// Milliseconds until more can be taken or sent (-1: nothing waits).
int PacingWakeMs(const LinePacing& p, bool outputWaiting);

}  // namespace emu
