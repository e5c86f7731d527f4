// The devices the emulated programmer knows: a small built-in list, or the text sources of
// the device catalogue, and the "40]" list the programmer sends from them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace emu {

struct EmulatedDevice {
  std::string manufacturer;  // as the programmer spells it, blanks allowed
  std::string name;          // "*" allowed (the program stores it as "#")
  std::string code;          // family/pinout code, 4 or 6 hexadecimal digits
  uint32_t sizeBytes = 0x8000;
  int width = 8;     // data width in bits
  int flags = 0x80;  // DEVICE INQUIRY flags; 0x80 = may be programmed in gang sets
  int list = 0;      // 0 plain, 1 also on the extended list, 2 also on the keep-current list
};

std::vector<EmulatedDevice> BuiltInDevices();

// The device list answer to "40]" for list 0 (all devices), 1 (extended) or 2 (keep-current):
// manufacturer lines "NAME:xxx", device lines "NAME:code" with codes `width` wide, each
// ended by CR LF. The prompt line is not included.
std::string DeviceListText(const std::vector<EmulatedDevice>& devices, int list, int width);

// The device named by manufacturer and name (compared without case; "#" in the name matches
// "*"), or by family/pinout code; nullptr when none.
const EmulatedDevice* FindDeviceByName(const std::vector<EmulatedDevice>& devices,
                                       const std::string& manufacturer, const std::string& name);
const EmulatedDevice* FindDeviceByCode(const std::vector<EmulatedDevice>& devices,
                                       const std::string& code);
bool HasManufacturer(const std::vector<EmulatedDevice>& devices, const std::string& manufacturer);

}  // namespace emu
