// Line-rate pacing and the programmer's receive flow control, with time passed in.
#include "pacing.h"

#include <algorithm>
#include <cmath>

namespace emu {

const char kLineUsage[] =
    "  --baud N            speed of the --tty device outside high-speed loads (default 9600)\n"
    "  --line-rate BAUD    take and send bytes no faster than BAUD/10 a second, sending XOFF\n"
    "                      when the PC's data comes faster than that\n"
    "  --flow-marks H,L    XOFF when more than H bytes wait unprocessed, XON below L\n"
    "                      (default 256,64)\n"
    "  --xoff-slack N      bytes the PC may send after an XOFF before the trace notes that it\n"
    "                      ignored it (default 4096)\n";

namespace {

constexpr char kXon = '\x11';
constexpr char kXoff = '\x13';

bool Count(const std::string& text, size_t& out) {
  if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
    return false;
  out = static_cast<size_t>(std::stoul(text));
  return true;
}

double BytesPerSecond(const LinePacing& p) {
  return p.baud / 10.0;
}

// A UART never holds more than a few milliseconds of the line; a loop that wakes a little
// late may catch up by this much.
double Burst(const LinePacing& p) {
  return std::max(16.0, BytesPerSecond(p) * 0.05);
}

bool ParseMarks(const std::string& text, LinePlan& plan) {
  size_t comma = text.find(',');
  return comma != std::string::npos && Count(text.substr(0, comma), plan.high) &&
         Count(text.substr(comma + 1), plan.low) && plan.low < plan.high;
}

}  // namespace

bool ParseLineOption(const std::vector<std::string>& args, size_t& i, LinePlan& plan,
                     std::string& error) {
  const std::string& a = args[i];
  if (a != "--baud" && a != "--line-rate" && a != "--flow-marks" && a != "--xoff-slack") {
    return false;
  }
  if (i + 1 >= args.size()) {
    error = a + " needs a value";
    return true;
  }
  const std::string& v = args[++i];
  size_t n = 0;
  if (a == "--flow-marks") {
    if (!ParseMarks(v, plan)) error = "--flow-marks needs HIGH,LOW with LOW below HIGH";
  } else if (!Count(v, n) || (a != "--xoff-slack" && (n < 50 || n > 4000000))) {
    error = a + (a == "--xoff-slack" ? " needs a number" : " needs a rate in bits per second");
  } else if (a == "--baud") {
    plan.baud = static_cast<int>(n);
  } else if (a == "--line-rate") {
    plan.rateBaud = static_cast<int>(n);
  } else {
    plan.slack = n;
  }
  return true;
}

LinePacing MakePacing(const LinePlan& plan) {
  LinePacing p;
  p.plan = plan;
  p.baud = plan.rateBaud;
  return p;
}

std::string Arrive(LinePacing& p, std::string_view bytes) {
  if (p.xoffOut) p.sinceXoff += static_cast<int64_t>(bytes.size());
  p.input.append(bytes);
  if (!p.xoffSent && p.input.size() > p.plan.high) {
    p.control += kXoff;
    p.xoffSent = true;
  }
  if (!p.xoffOut || p.ignoredNoted || p.sinceXoff <= static_cast<int64_t>(p.plan.slack)) return {};
  p.ignoredNoted = true;
  return "the PC sent " + std::to_string(p.sinceXoff) + " bytes after XOFF (slack " +
         std::to_string(p.plan.slack) + ")";
}

void ControlSent(LinePacing& p, size_t count) {
  for (char c : std::string_view(p.control).substr(0, count)) {
    p.xoffOut = c == kXoff;
    p.sinceXoff = 0;
    p.ignoredNoted = false;
  }
  p.control.erase(0, count);
}

void Advance(LinePacing& p, LinePacing::Clock::time_point now) {
  if (p.last != LinePacing::Clock::time_point{}) {
    double seconds = std::chrono::duration<double>(now - p.last).count();
    double earned = std::max(0.0, seconds) * BytesPerSecond(p);
    p.inputCredit = std::min(Burst(p), p.inputCredit + earned);
    p.outputCredit = std::min(Burst(p), p.outputCredit + earned);
  }
  p.last = now;
}

std::string TakeDue(LinePacing& p) {
  size_t n = std::min(p.input.size(), static_cast<size_t>(p.inputCredit));
  std::string due = p.input.substr(0, n);
  p.input.erase(0, n);
  p.inputCredit -= static_cast<double>(n);
  if (p.xoffSent && p.input.size() < p.plan.low) {
    p.control += kXon;
    p.xoffSent = false;
  }
  return due;
}

size_t OutputAllowance(const LinePacing& p) {
  return static_cast<size_t>(p.outputCredit);
}

void Sent(LinePacing& p, size_t count) {
  p.outputCredit = std::max(0.0, p.outputCredit - static_cast<double>(count));
}

void SetRate(LinePacing& p, int baud) {
  if (Paced(p)) p.baud = baud;
}

int PacingWakeMs(const LinePacing& p, bool outputWaiting) {
  if (!Paced(p) || (p.input.empty() && !outputWaiting)) return -1;
  return std::max(5, static_cast<int>(std::ceil(1000.0 / BytesPerSecond(p))));
}

}  // namespace emu
