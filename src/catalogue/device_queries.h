// Questions asked of the device catalogue: manufacturers by prefix, one device, and listings
// of the devices matching a pattern, 500 entries at a time.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Session;

struct ManufacturerMatch {
  bool found = false;
  int entry = 0;     // manufacturer table entry
  std::string name;  // its full section name
};

struct FoundDevice {
  std::string name;  // the stored device name, empty when none
  std::string code;  // its family/pinout code, trailing spaces removed
};

struct DeviceListing {
  std::vector<std::string> entries;  // at most 500
  bool oneSection = false;           // exactly one section matched: entries are bare names
  std::string sectionName;           // that section's full name when oneSection
};

// From entry `index` upward, the first section whose name starts with `prefix`.
[[nodiscard]] ManufacturerMatch FindManufacturer(const Session& session, const std::string& prefix,
                                                 int index);
// Section names starting with `prefix`, stopping right after one equal to it.
[[nodiscard]] std::vector<std::string> ListManufacturers(const Session& session,
                                                         const std::string& prefix);
// One section searched for a device equal to `name`, or starting with it in prefix mode.
[[nodiscard]] FoundDevice FindDeviceInSection(Session& session, const std::string& name,
                                              bool prefixMode, int entry);
// spec: manufacturer prefix, space, exact device name.
[[nodiscard]] FoundDevice LookUpDevice(Session& session, const std::string& spec);

// Devices matching `pattern` in the sections whose names start with the prefix. A listing
// stopped at 500 entries sets `resumePosition`; passing it back continues there.
[[nodiscard]] DeviceListing ListSectionDevices(Session& session,
                                               const std::string& manufacturerPrefix,
                                               const std::string& pattern, int32_t& resumePosition);
// Devices matching `pattern` in every section, as section name + space + device name.
[[nodiscard]] std::vector<std::string> ListAllDevices(Session& session, const std::string& pattern,
                                                      int32_t& resumePosition);
