// The transfer options of the emulator's command line.
#include "transfer_plan.h"

#include "engine.h"

namespace emu {

// Turns command-line words into a TransferPlan, then copies into EngineConfig the part the engine
// plays itself. A caller offers each argument to ParseTransferOption and hands the filled plan to
// ApplyTransferPlan once parsing is done, since the settings are copied.
const char kTransferUsage[] =
    "  --ram-out FILE      write the whole RAM to FILE after every load and at the end\n"
    "  --capture FILE      write the bytes of each load to FILE as they came\n"
    "  --silent-after N    fall silent after N bytes of a load or an upload\n"
    "  --xoff-after N      send XOFF after N bytes of a load, and never XON\n"
    "  --late-xon-ms N     send the XON that opens a high-speed load N ms late\n"
    "  --wrong-upload-sum  send a format-10 upload with its sum one too high\n"
    "  --slow-load-ms N    answer the master load \"L\" N ms late\n";

namespace {

// Digits only, so a minus sign is refused and the -1 defaults can't be typed in.
bool Count(const std::string& text, int64_t& out) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
  out = std::stoll(text);
  return true;
}

}  // namespace

bool ParseTransferOption(const std::vector<std::string>& args, size_t& i, TransferPlan& plan,
                         std::string& error) {
  const std::string& a = args[i];
  auto value = [&](std::string& out) {
    // The index moves only when a value exists: from i = 0, "--capture x.bin" leaves i at 1, on
    // the value, so the caller's own step reaches the next option.
    if (i + 1 >= args.size()) return false;
    out = args[++i];
    return true;
  };
  std::string v;
  int64_t n = 0;
  if (a == "--wrong-upload-sum") {
    plan.wrongUploadSum = true;
  } else if (a == "--ram-out" || a == "--capture") {
    std::string& path = a == "--ram-out" ? plan.ramOut : plan.capture;
    if (!value(path)) error = a + " needs a file name";
  } else if (a == "--silent-after" || a == "--xoff-after" || a == "--late-xon-ms" ||
             a == "--slow-load-ms") {
    // The cap keeps n within int for the two millisecond casts below; 0 is accepted.
    if (!value(v) || !Count(v, n) || n > 1000000000) {
      error = a + " needs a number";
    } else if (a == "--silent-after") {
      plan.silentAfter = n;
    } else if (a == "--xoff-after") {
      plan.xoffAfter = n;
    } else if (a == "--late-xon-ms") {
      plan.lateXonMs = static_cast<int>(n);
    } else {
      plan.slowLoadMs = static_cast<int>(n);
    }
  } else {
    return false;
  }
  // Also true after a bad value, so the caller must check error as well.
  return true;
}

void ApplyTransferPlan(const TransferPlan& plan, EngineConfig& config) {
  config.silentAfterBytes = plan.silentAfter;
  config.xoffAfterBytes = plan.xoffAfter;
  // Only the fact of lateness goes to the engine; 0 ms counts as late too.
  config.lateFirstXon = plan.lateXonMs >= 0;
  config.wrongUploadSum = plan.wrongUploadSum;
}

}  // namespace emu
