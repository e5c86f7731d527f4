// Fuzz target: any text as a port settings string. The values parsed from it, written back as
// a settings string, parse to the same values; a string the settings dialog writes parses to
// the options it shows.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "link/serial_kit.h"
#include "link/serial_ports.h"
#include "settings/option_dialogs.h"

namespace {

char ParityLetter(int code) {
  if (code == kParityNone) return 'N';
  if (code == kParityOdd) return 'O';
  if (code == kParityEven) return 'E';
  if (code == kParityMark) return 'M';
  if (code == kParitySpace) return 'S';
  return 'X';
}

int BitsPerSecond(int baudCode) {
  if (baudCode == 38) return 38400;
  if (baudCode == 57) return 57600;
  return baudCode;
}

bool Same(const PortSettings& a, const PortSettings& b) {
  return a.port == b.port && a.baud == b.baud && a.parity == b.parity && a.dataBits == b.dataBits &&
         a.stopBits == b.stopBits;
}

// The options of the settings dialog, group by group, with the values each stands for.
struct Choice {
  const char* text;
  int value;
};
constexpr Choice kPortChoices[] = {{"COM1", 1}, {"COM2", 2}, {"None", 2}};
constexpr Choice kRateChoices[] = {{"19200", 19200}, {" 9600", 9600}, {" 4800", 4800},
                                   {" 2400", 2400},  {" 1200", 1200}, {"  300", 300}};
constexpr Choice kParityChoices[] = {{"NONE", kParityNone},
                                     {"EVEN", kParityEven},
                                     {"ODD", kParityOdd},
                                     {"SPACE", kParitySpace},
                                     {"MARK", kParityMark}};
constexpr Choice kDataChoices[] = {{"8", 8}, {"7", 7}};
constexpr Choice kStopChoices[] = {{"2", 2}, {"1", 1}};

template <size_t N>
const Choice& Pick(const Choice (&choices)[N], uint8_t byte) {
  return choices[byte % N];
}

// Every group chosen in the dialog over a 16-column string from CM.SET: the string then
// parses to the chosen values, whatever the other columns hold.
void CheckDialogChoices(const uint8_t* data, size_t size) {
  if (size < 2) return;
  std::string settings(reinterpret_cast<const char*>(data), size);
  settings.resize(16, ' ');
  const uint8_t a = data[0];
  const uint8_t b = data[1];
  const Choice& port = Pick(kPortChoices, a);
  const Choice& rate = Pick(kRateChoices, static_cast<uint8_t>(a >> 2));
  const Choice& parity = Pick(kParityChoices, b);
  const Choice& dataBits = Pick(kDataChoices, static_cast<uint8_t>(b >> 3));
  const Choice& stopBits = Pick(kStopChoices, static_cast<uint8_t>(b >> 4));
  ChoosePortOption(settings, 0, port.text);
  ChoosePortOption(settings, 1, rate.text);
  ChoosePortOption(settings, 2, parity.text);
  ChoosePortOption(settings, 3, dataBits.text);
  ChoosePortOption(settings, 4, stopBits.text);
  if (settings.size() != 16) std::abort();
  const PortSettings p = ParsePortSettings(settings);
  if (p.port != port.value || p.baud != rate.value || p.parity != parity.value ||
      p.dataBits != dataBits.value || p.stopBits != stopBits.value)
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CheckDialogChoices(data, size);
  const std::string settings(reinterpret_cast<const char*>(data), size);
  const PortSettings parsed = ParsePortSettings(settings);
  if (parsed.port != 1 && parsed.port != 2) std::abort();
  if (parsed.baud < 0 || parsed.baud > 99999) std::abort();
  if (parsed.dataBits < 0 || parsed.dataBits > 9 || parsed.stopBits < 0 || parsed.stopBits > 9)
    std::abort();
  const std::string written =
      BuildPortSettings(parsed.port == 1 ? "COM1" : "COM2", BitsPerSecond(parsed.baud),
                        ParityLetter(parsed.parity), parsed.dataBits, parsed.stopBits);
  if (parsed.baud == 0) {
    if (!written.empty()) std::abort();
    return 0;
  }
  if (written.size() != 16) std::abort();
  if (!Same(ParsePortSettings(written), parsed)) std::abort();
  return 0;
}
