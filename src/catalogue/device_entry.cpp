// Processing the Select Device entry text against the catalogue.
#include "catalogue/device_entry.h"

#include "catalogue/catalogue_text.h"
#include "catalogue/custom_names.h"
#include "catalogue/device_pattern.h"
#include "catalogue/device_queries.h"
#include "screen/boxes.h"
#include "session/session.h"

namespace {

// Fields not set here keep the defaults of EntryResult, so a caller adds just what its outcome
// needs, such as a list number.
EntryResult Outcome(EntryOutcome outcome) {
  EntryResult result;
  result.outcome = outcome;
  return result;
}

// The variant stays 0 and keepCodeAndVariant stays false, so name, code and variant all count as
// the result unless the caller sets the flag afterwards, as Keyword does.
EntryResult Chosen(std::string name, std::string code) {
  EntryResult result = Outcome(EntryOutcome::kChosen);
  result.name = std::move(name);
  result.code = std::move(code);
  return result;
}

// A device listing becomes the list, or sends the dialog back to the manufacturers.
EntryResult ShowListing(DeviceListState& list, DeviceListing listing, std::string heading,
                        int32_t resume) {
  // An empty listing leaves the list state untouched, including its heading and resume position.
  if (listing.entries.empty()) return Outcome(EntryOutcome::kManufacturers);
  list.entries = std::move(listing.entries);
  list.heading = std::move(heading);
  // The section name is kept for PickedEntryText when the whole listing comes from one section.
  // Otherwise the prefix must be emptied, or the one from an earlier listing would be put in front
  // of a picked entry.
  list.prefix = listing.oneSection ? listing.sectionName : std::string{};
  list.resumePosition = resume;
  return Outcome(EntryOutcome::kListShown);
}

// Expects one of the two keywords, which ProcessDeviceEntry has checked, so whatever is not
// kExtendedAlgorithms counts as list 2. Outside the menu the keyword itself becomes the chosen
// name.
EntryResult Keyword(SelectMode mode, const std::string& text) {
  if (mode != SelectMode::kMenu) {
    EntryResult result = Chosen(text, "");
    result.keepCodeAndVariant = true;
    return result;
  }
  EntryResult result = Outcome(EntryOutcome::kAlgorithmList);
  result.listNumber = text == kExtendedAlgorithms ? 1 : 2;
  return result;
}

EntryResult Manufacturer(Session& session, const std::string& text, int32_t resume,
                         DeviceListState& list) {
  std::vector<std::string> names = ListManufacturers(session, text);
  if (names.empty()) {
    ErrorBox(session, "Manufacturer not found");
    return Outcome(EntryOutcome::kManufacturers);
  }
  // Several matches are offered for picking. The entries are manufacturers themselves, so no
  // prefix may remain, and position 0 means there is nothing more to fetch.
  if (names.size() > 1) {
    list.entries = std::move(names);
    list.heading = "Manufacturers";
    list.prefix.clear();
    list.resumePosition = 0;
    return Outcome(EntryOutcome::kListShown);
  }
  DeviceListing listing = ListSectionDevices(session, text, "*", resume);
  return ShowListing(list, std::move(listing), "Devices for " + names.front(), resume);
}

EntryResult AllSections(Session& session, const std::string& text, int32_t resume,
                        DeviceListState& list) {
  DeviceListing listing;
  // Skips the leading "* ", so "* 27C*" searches for "27C*"; the heading still shows the text as
  // entered.
  listing.entries = ListAllDevices(session, text.substr(2), resume);
  return ShowListing(list, std::move(listing), "Devices for " + text, resume);
}

EntryResult FamilyPinout(Session& session, const std::string& text) {
  const FamilyPinoutText code = ReadFamilyPinoutText(text);
  if (!code.valid) {
    ErrorBox(session, "Bad family/pinout code");
    return Outcome(EntryOutcome::kUnchanged);
  }
  return Chosen(code.text, code.code);
}

// A plain device name: the first section holding it exactly wins; a section holding names
// that start with it lists them instead of failing.
EntryResult NamedDevice(Session& session, const std::string& maker, const std::string& device,
                        DeviceListState& list) {
  // Remembers whether the maker matched at all, which decides between the two messages after the
  // loop.
  bool anySection = false;
  for (int index = 1;; ++index) {
    const ManufacturerMatch section = FindManufacturer(session, maker, index);
    if (!section.found) break;
    anySection = true;
    // Together with the loop's ++index this moves on past the section just examined: a match at
    // entry 5 makes the next search start at 6.
    index = section.entry;
    const FoundDevice exact = FindDeviceInSection(session, device, false, section.entry);
    if (!exact.name.empty()) return Chosen(section.name + " " + exact.name, exact.code);
    // Tried after the exact search of the same section has failed. Names that merely start with
    // the text end the loop here, before later sections are looked at.
    if (FindDeviceInSection(session, device, true, section.entry).name.empty()) continue;
    int32_t resume = 0;
    DeviceListing listing = ListSectionDevices(session, maker, device + "*", resume);
    return ShowListing(list, std::move(listing), "Devices for " + maker + " " + device + "*",
                       resume);
  }
  ErrorBox(session, anySection ? "Device not found" : "Manufacturer not found");
  return Outcome(EntryOutcome::kManufacturers);
}

}  // namespace

void ShowManufacturerList(const Session& session, DeviceListState& list) {
  list.entries.clear();
  if (session.capabilities.algorithmFlag != kFalse) {
    list.entries.push_back(kExtendedAlgorithms);
    list.entries.push_back(kKeepCurrentAlgorithms);
  }
  const CatalogueState& catalogue = session.catalogue;
  // Entry 0 holds the version header, so manufacturers start at 1 and the count is also the last
  // index used.
  for (int i = 1; i <= catalogue.manufacturerCount; ++i) {
    list.entries.push_back(catalogue.manufacturers[static_cast<std::size_t>(i)].name);
  }
  list.heading = "Manufacturers";
  list.prefix.clear();
  list.resumePosition = 0;
}

// The result goes back through ProcessDeviceEntry as if typed: prefix "ABC" and entry "27C256"
// give "ABC 27C256", which is split again at its first space.
std::string PickedEntryText(const DeviceListState& list, const std::string& entry) {
  return list.prefix.empty() ? entry : list.prefix + " " + entry;
}

EntryResult ProcessDeviceEntry(Session& session, SelectMode mode, const std::string& entryText,
                               bool more, DeviceListState& list) {
  const std::string text = ReduceDoubleSpaces(UpperCase(Trim(entryText)));
  const int32_t resume = more ? list.resumePosition : 0;
  const auto space = text.find(' ');
  if (text.empty()) return Outcome(EntryOutcome::kManufacturers);
  if (space == std::string::npos) {
    if (text == kExtendedAlgorithms || text == kKeepCurrentAlgorithms) return Keyword(mode, text);
    return Manufacturer(session, text, resume, list);
  }
  // Must come before the split below, which would otherwise take "*" as the maker.
  if (StartsWith(text, "* ")) return AllSections(session, text, resume, list);
  if (IsFamilyPinoutForm(text)) return FamilyPinout(session, text);
  const std::string maker = text.substr(0, space);
  // Splits at the first space only, so further spaces stay in the device: "ABC 27C256 X" gives
  // "ABC" and "27C256 X".
  const std::string device = text.substr(space + 1);
  if (PatternHasWildcard(device)) {
    int32_t position = resume;
    DeviceListing listing = ListSectionDevices(session, maker, device, position);
    return ShowListing(list, std::move(listing), "Devices for " + text, position);
  }
  return NamedDevice(session, maker, device, list);
}
