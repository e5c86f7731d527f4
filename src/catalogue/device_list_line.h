// One line of the programmer's device list reply ("40]"), read as outside input: the reader
// never looks past the end of the line, whatever it holds.
#pragma once

#include <string>
#include <string_view>

enum class DeviceListLineKind {
  kEnd,           // ">", "F" or "?": the list is over, the line itself carries nothing
  kSkipped,       // no ":" after the second character: carries nothing
  kManufacturer,  // "NAME:xxx", exactly three characters after the ":"
  kDevice,        // "NAME:code"
};

struct DeviceListLine {
  DeviceListLineKind kind = DeviceListLineKind::kSkipped;
  bool endsList = false;  // true for kEnd, and for a line holding ">" elsewhere (taken, then over)
  std::string name;       // as stored: a section name ("TEXAS_INSTRUMENTS") or a device name
  std::string code;       // devices only: at most six characters
};

// codeWidth is deviceListWidth: the length of the code after the ":". An 8-wide code carries
// the six characters the catalogue keeps in its characters 2-4 and 6-8.
[[nodiscard]] DeviceListLine ReadDeviceListLine(std::string_view line, int codeWidth);
