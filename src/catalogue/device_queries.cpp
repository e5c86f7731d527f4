// The catalogue queries: the manufacturer table answers prefix questions from memory; device
// questions open the file and read from a section's stored position only.
#include "catalogue/device_queries.h"

#include "catalogue/catalogue_text.h"
#include "catalogue/device_file.h"
#include "catalogue/device_file_io.h"
#include "catalogue/device_pattern.h"
#include "catalogue/record_reader.h"
#include "screen/boxes.h"
#include "session/session.h"

namespace {

const ManufacturerEntry& Entry(const Session& session, int entry) {
  return session.catalogue.manufacturers[static_cast<std::size_t>(entry)];
}

// The section a stored position lies in: the last one starting at or before it. A listing
// resumed in the middle of a file names its entries by that section.
std::string SectionAt(const Session& session, int32_t position) {
  std::string name;
  for (int i = 1; i <= session.catalogue.manufacturerCount; ++i) {
    if (Entry(session, i).position > position) break;
    name = Entry(session, i).name;
  }
  return name;
}

struct SectionSearch {
  int count = 0;
  ManufacturerMatch first;
};

// Counts the sections starting with the prefix, stopping at one that equals it.
SectionSearch FindSections(const Session& session, const std::string& prefix) {
  SectionSearch search;
  for (int index = 1;; ++index) {
    const ManufacturerMatch match = FindManufacturer(session, prefix, index);
    if (!match.found) break;
    if (search.count++ == 0) search.first = match;
    index = match.entry;
    if (match.name == prefix) break;
  }
  return search;
}

bool Matches(const CompiledPattern* pattern, const std::string& name) {
  return pattern == nullptr || MatchPattern(*pattern, name);
}

}  // namespace

ManufacturerMatch FindManufacturer(const Session& session, const std::string& prefix, int index) {
  for (int i = std::max(index, 0); i <= session.catalogue.manufacturerCount; ++i) {
    if (StartsWith(Entry(session, i).name, prefix)) return {true, i, Entry(session, i).name};
  }
  return {};
}

std::vector<std::string> ListManufacturers(const Session& session, const std::string& prefix) {
  std::vector<std::string> names;
  for (int i = 1; i <= session.catalogue.manufacturerCount; ++i) {
    const std::string& name = Entry(session, i).name;
    if (!StartsWith(name, prefix)) continue;
    names.push_back(name);
    if (name == prefix || static_cast<int>(names.size()) == kDeviceListCapacity) break;
  }
  return names;
}

FoundDevice FindDeviceInSection(Session& session, const std::string& name, bool prefixMode,
                                int entry) {
  FoundDevice found;
  if (entry < 0 || entry > session.catalogue.manufacturerCount) return found;
  if (!OpenDeviceFile(session)) return found;
  PositionRecordReader(session, Entry(session, entry).position);
  while (const auto record = NextDeviceRecord(session)) {
    if (IsHeaderRecord(*record)) break;
    const std::string device = TrimRight(record->recordName);
    if (prefixMode ? StartsWith(device, name) : device == name) {
      found = {device, record->recordCode};
      break;
    }
  }
  CloseDeviceFile(session);
  return found;
}

FoundDevice LookUpDevice(Session& session, const std::string& spec) {
  const auto space = spec.find(' ');
  if (space == std::string::npos) return {};
  const ManufacturerMatch section = FindManufacturer(session, spec.substr(0, space), 1);
  if (!section.found) return {};
  return FindDeviceInSection(session, spec.substr(space + 1), false, section.entry);
}

DeviceListing ListSectionDevices(Session& session, const std::string& manufacturerPrefix,
                                 const std::string& pattern, int32_t& resumePosition) {
  DeviceListing listing;
  const SectionSearch sections = FindSections(session, manufacturerPrefix);
  if (sections.count == 0) {
    ErrorBox(session, "Manufacturer not found");
    resumePosition = 0;
    return listing;
  }
  if (!OpenDeviceFile(session)) return listing;
  const CompiledPattern compiled = CompilePattern(pattern);
  const CompiledPattern* test = pattern == "*" ? nullptr : &compiled;
  listing.oneSection = sections.count == 1;
  const std::string prefix = listing.oneSection ? sections.first.name : manufacturerPrefix;
  if (listing.oneSection) listing.sectionName = sections.first.name;

  const int32_t start =
      resumePosition != 0 ? resumePosition : Entry(session, sections.first.entry).position;
  std::string section = resumePosition != 0 ? SectionAt(session, start) : sections.first.name;
  resumePosition = 0;
  PositionRecordReader(session, start);
  ResetListingKeys(session);
  while (const auto record = NextDeviceRecord(session)) {
    if (IsHeaderRecord(*record)) {
      const std::string name = TrimRight(record->recordName);
      if (listing.oneSection || !StartsWith(name, prefix)) break;
      section = name;
    } else if (Matches(test, record->recordName)) {
      listing.entries.push_back(listing.oneSection ? record->recordName
                                                   : section + " " + record->recordName);
    }
    PollListingKeys(session);
    if (static_cast<int>(listing.entries.size()) == kDeviceListCapacity) {
      resumePosition = session.run.recordPosition;
      break;
    }
  }
  if (listing.entries.empty()) ErrorBox(session, "Device not found");
  CloseDeviceFile(session);
  return listing;
}

std::vector<std::string> ListAllDevices(Session& session, const std::string& pattern,
                                        int32_t& resumePosition) {
  std::vector<std::string> entries;
  if (!OpenDeviceFile(session)) return entries;
  const CompiledPattern compiled = CompilePattern(pattern);
  const int32_t start = resumePosition != 0 ? resumePosition : 1;
  std::string section = resumePosition != 0 ? SectionAt(session, start) : std::string{};
  resumePosition = 0;
  PositionRecordReader(session, start);
  while (const auto record = NextDeviceRecord(session)) {
    if (IsHeaderRecord(*record)) {
      section = TrimRight(record->recordName);
      continue;
    }
    if (!MatchPattern(compiled, record->recordName)) continue;
    entries.push_back(section + " " + record->recordName);
    if (static_cast<int>(entries.size()) == kDeviceListCapacity) {
      resumePosition = session.run.recordPosition;
      break;
    }
  }
  if (entries.empty()) ErrorBox(session, "No devices found");
  CloseDeviceFile(session);
  return entries;
}
