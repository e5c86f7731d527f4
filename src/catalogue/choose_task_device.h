// Resolving the device entries of a Task (names, patterns, family/pinout codes or algorithm
// list keywords) into the one device the session programs.
#pragma once

#include <span>
#include <string>
#include <vector>

struct Session;

inline constexpr int kTaskDevicePickLimit = 400;

// The list the pick window offers for the entries, and whether a limit cut it short.
struct TaskDeviceCandidates {
  std::vector<std::string> entries;
  bool limitReached = false;
};

// Plain entries as they are, each pattern entry replaced by the devices it matches ("* " +
// pattern searches every section); repeats of an earlier entry are skipped. The device file
// must be open.
[[nodiscard]] TaskDeviceCandidates GatherTaskDevices(Session& session,
                                                     const std::vector<std::string>& entries);

// Sets deviceName, familyPinoutCode and deviceVariant from the entries, asking the user to
// pick when they leave a choice. 0 chosen, -1 not (the device is then unchanged).
[[nodiscard]] int ChooseTaskDevice(Session& session, std::span<const std::string> deviceNames,
                                   const std::string& taskName);
