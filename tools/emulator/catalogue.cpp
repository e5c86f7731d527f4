// The built-in device list and the device list text the programmer uploads.
#include "catalogue.h"

#include <cctype>

namespace emu {

std::vector<EmulatedDevice> BuiltInDevices() {
  return {
      {"AMD", "AM27C256", "01A0C4", 0x8000, 8, 0x80, 0},
      {"AMD", "AM27C512", "01A0C5", 0x10000, 8, 0x80, 1},
      {"AMD", "AM29F010", "02B011", 0x20000, 8, 0x80, 2},
      {"INTEL", "27C64", "01A061", 0x2000, 8, 0x80, 0},
      {"INTEL", "27C256", "01A0C1", 0x8000, 8, 0x80, 1},
      {"INTEL", "27C210", "01A2D0", 0x20000, 16, 0x00, 0},
      {"INTEL", "87C51", "035110", 0x1000, 8, 0x00, 0},
      {"TEXAS INSTRUMENTS", "TMS27C256", "01A0E1", 0x8000, 8, 0x80, 0},
      {"LATTICE", "GAL16V8", "0A1608", 0x0920, 1, 0x00, 0},
      {"LATTICE", "GAL22V10*", "0A2210", 0x1718, 1, 0x00, 0},
  };
}

namespace {

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// Codes travel 8 wide as "0ABC0DEF" (the receiver keeps characters 2-4 and 6-8).
std::string WideCode(const std::string& code, int width) {
  std::string six = code.size() >= 6 ? code.substr(0, 6) : std::string(6 - code.size(), '0') + code;
  if (width == 8) return "0" + six.substr(0, 3) + "0" + six.substr(3, 3);
  std::string text = code.substr(0, static_cast<size_t>(width));
  text.resize(static_cast<size_t>(width), ' ');
  return text;
}

}  // namespace

std::string DeviceListText(const std::vector<EmulatedDevice>& devices, int list, int width) {
  std::string text;
  std::string current;
  for (const EmulatedDevice& d : devices) {
    if (list != 0 && d.list != list) continue;
    if (text.empty() || d.manufacturer != current) {
      current = d.manufacturer;
      text += current + ":000\r\n";
    }
    text += d.name + ":" + WideCode(d.code, width) + "\r\n";
  }
  return text;
}

const EmulatedDevice* FindDeviceByName(const std::vector<EmulatedDevice>& devices,
                                       const std::string& manufacturer, const std::string& name) {
  std::string wanted = Upper(name);
  for (char& c : wanted) {
    if (c == '#') c = '*';
  }
  for (const EmulatedDevice& d : devices) {
    if (Upper(d.manufacturer) == Upper(manufacturer) && Upper(d.name) == wanted) return &d;
  }
  return nullptr;
}

const EmulatedDevice* FindDeviceByCode(const std::vector<EmulatedDevice>& devices,
                                       const std::string& code) {
  for (const EmulatedDevice& d : devices) {
    if (Upper(d.code) == Upper(code)) return &d;
  }
  return nullptr;
}

bool HasManufacturer(const std::vector<EmulatedDevice>& devices, const std::string& manufacturer) {
  for (const EmulatedDevice& d : devices) {
    if (Upper(d.manufacturer) == Upper(manufacturer)) return true;
  }
  return false;
}

}  // namespace emu
