// What the Select Device dialog does with the text of its entry field: a manufacturer, a
// device, a pattern, a family/pinout code or an algorithm list keyword.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Session;

inline constexpr const char* kExtendedAlgorithms = "EXTENDED_ALG";
inline constexpr const char* kKeepCurrentAlgorithms = "KEEP_CURRENT";

// Called from the menu, replacing the device of a Task, choosing a device for a Task entry.
enum class SelectMode { kMenu = 0, kReplaceInTask = 1, kTaskEntry = 2 };

// The list the dialog shows, kept between the passes of its loop.
struct DeviceListState {
  std::vector<std::string> entries;
  std::string heading;
  std::string prefix;          // manufacturer put in front of a picked bare device name
  int32_t resumePosition = 0;  // where "< More >" continues; 0 = nothing more
};

enum class EntryOutcome {
  kChosen,         // name and code (and variant unless keepCodeAndVariant) are the result
  kListShown,      // the list holds manufacturers or devices to pick from
  kManufacturers,  // back to the manufacturer list
  kAlgorithmList,  // mode 0: ask the programmer for list listNumber
  kUnchanged,      // a message was shown; the dialog goes on as it was
};

struct EntryResult {
  EntryOutcome outcome = EntryOutcome::kUnchanged;
  std::string name;
  std::string code;
  int16_t variant = 0;
  bool keepCodeAndVariant = false;  // a keyword returned as typed in modes 1 and 2
  int listNumber = 0;               // 1 extended, 2 keep-current algorithms
};

// The manufacturer list: the two keywords first when the programmer type has the lists.
void ShowManufacturerList(const Session& session, DeviceListState& list);
// The entry text of a picked list entry: prefix + space + entry when a prefix is set.
[[nodiscard]] std::string PickedEntryText(const DeviceListState& list, const std::string& entry);
// Processes the entry text; with `more` the listing continues from list.resumePosition.
[[nodiscard]] EntryResult ProcessDeviceEntry(Session& session, SelectMode mode,
                                             const std::string& entryText, bool more,
                                             DeviceListState& list);
