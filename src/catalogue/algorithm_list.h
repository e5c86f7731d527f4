// The programmer's own lists of devices with extended or keep-current algorithms: fetched
// with "40]" while the list's enable flag is set, and offered in a list dialog.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct Session;

inline constexpr int kAlgorithmListLimit = 50;

struct AlgorithmDevice {
  std::string name;  // manufacturer + space + device name
  std::string code;
};

// The reply lines of one list, read one at a time.
struct AlgorithmListReader {
  int codeWidth = 8;  // deviceListWidth
  std::string manufacturer;
  std::vector<AlgorithmDevice> devices;  // at most 50; later devices overwrite the 50th
};

// Takes one reply line that is not the end of the list.
void ReadAlgorithmListLine(AlgorithmListReader& reader, std::string_view line);
// True for a line that ends the list: one holding ">", or "F" or "?".
[[nodiscard]] bool EndsAlgorithmList(std::string_view line);

struct PickedDevice {
  std::string name;  // empty when nothing was chosen
  std::string code;
};
// title "Extended Algorithms" (list 1) or "Keep Current Algorithms" (list 2).
[[nodiscard]] PickedDevice PickAlgorithmDevice(Session& session, const std::string& title,
                                               int listNumber);
