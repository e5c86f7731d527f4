// Device catalogue text sources (data/devices/<type code>.txt): "version:", "manufacturer:"
// and device lines whose last word is the family/pinout code. The sources carry no sizes, so
// memory sizes and widths are read from the family digits of the code.
#include "device_sources.h"

#include <fstream>
#include <sstream>

#include "profiles.h"

namespace emu {

namespace {

std::string Trim(const std::string& text) {
  size_t begin = text.find_first_not_of(" \t\r");
  if (begin == std::string::npos) return {};
  size_t end = text.find_last_not_of(" \t\r");
  return text.substr(begin, end - begin + 1);
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Family 1sv, 2sv, 3sv: EPROM, EEPROM, flash of 16 Kbit << (s - 1); v = 4 is 16 bits wide.
// Flash parts go on the extended list and EEPROMs on the keep-current list.
EmulatedDevice FromCode(const std::string& manufacturer, const std::string& name,
                        const std::string& code) {
  EmulatedDevice d{manufacturer, name, code, 0x2000, 8, 0x00, 0};
  int kind = code.size() >= 3 ? HexDigit(code[0]) : -1;
  int size = code.size() >= 3 ? HexDigit(code[1]) : -1;
  if (kind >= 1 && kind <= 3 && size >= 1 && size <= 10) {
    d.sizeBytes = 0x800u << (size - 1);
    d.width = code[2] == '4' ? 16 : 8;
    d.flags = 0x80;
    d.list = kind == 3 ? 1 : kind == 2 ? 2 : 0;
  }
  return d;
}

}  // namespace

std::string LoadDeviceSources(const std::string& dir, int type,
                              std::vector<EmulatedDevice>& devices, std::string& version) {
  const ModelProfile* model = FindModel(type);
  if (model == nullptr) return "unknown programmer type";
  std::string path = dir + "/" + std::string(model->code) + ".txt";
  std::ifstream in(path);
  if (!in) return "cannot read " + path;
  std::vector<EmulatedDevice> found;
  std::string manufacturer;
  int number = 0;
  for (std::string raw; std::getline(in, raw);) {
    number += 1;
    std::string line = Trim(raw);
    if (line.empty() || line[0] == '#') continue;
    if (line.rfind("version:", 0) == 0) {
      version = Trim(line.substr(8));
    } else if (line.rfind("manufacturer:", 0) == 0) {
      manufacturer = Trim(line.substr(13));
    } else {
      size_t blank = line.find_last_of(" \t");
      if (blank == std::string::npos || manufacturer.empty()) {
        return path + ":" + std::to_string(number) + ": not a device line: " + line;
      }
      found.push_back(FromCode(manufacturer, Trim(line.substr(0, blank)), line.substr(blank + 1)));
    }
  }
  devices = std::move(found);
  return {};
}

}  // namespace emu
