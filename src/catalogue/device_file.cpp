// The device file of the programmer type: locating, loading the manufacturer table, and the
// open and close around every query (the file stays closed between queries).
#include "catalogue/device_file.h"

#include <algorithm>

#include "catalogue/catalogue_text.h"
#include "catalogue/device_file_io.h"
#include "catalogue/record_reader.h"
#include "screen/boxes.h"
#include "session/help_items.h"
#include "session/session.h"

namespace {

constexpr int16_t kDeviceFileHelp = help::kDeviceInformationNotAvailable;

std::string DeviceFileName(const Session& session) {
  return CatalogueTypeCode(session) + ".DEV";
}

// Sections beyond the 99 the table holds are left out of the table instead of overwriting the
// version header and the first sections; listings that read on through the file still see them.
// False when the file does not open with a version header (a header record whose code field
// is empty): an empty file, or one that is not a device file at all.
bool ReadManufacturerTable(Session& session) {
  CatalogueState& catalogue = session.catalogue;
  catalogue.manufacturers.fill(ManufacturerEntry{});
  catalogue.customSectionFirst = kFalse;
  int count = -1;
  bool versionHeader = false;
  ResetRecordReader(session);
  while (const auto record = NextDeviceRecord(session)) {
    if (count == -1 && !versionHeader)
      versionHeader = IsHeaderRecord(*record) && record->recordCode.empty();
    if (!versionHeader) break;
    if (!IsHeaderRecord(*record)) continue;
    if (count == kManufacturerTableSize - 1) continue;
    ++count;
    if (count == 1 && record->recordCode == kCustomSectionName)
      catalogue.customSectionFirst = kTrue;
    catalogue.manufacturers[static_cast<std::size_t>(count)] =
        ManufacturerEntry{TrimRight(record->recordName), session.run.recordPosition};
  }
  catalogue.manufacturerCount = static_cast<int16_t>(std::max(count, 0));
  return versionHeader;
}

}  // namespace

int LoadDeviceFile(Session& session, bool showMessage) {
  const std::string name = DeviceFileName(session);
  session.catalogue.deviceFilePath = LocateCatalogueFile(session, name);
  session.run.deviceListsPresent = kFalse;
  if (session.catalogue.deviceFilePath.empty()) {
    ErrorBox(session, "Device file " + name + " not found~0566");
    return 9;
  }
  bool versionHeader = false;
  if (OpenDeviceBytes(session, session.catalogue.deviceFilePath)) {
    if (showMessage) {
      ShowCataloguePrompt(session, "Loading " + CatalogueTypeName(session) + " device file...");
    }
    // Read failures are reported once below, with what was being done.
    const Flag quiet = session.run.ioErrorsQuiet;
    session.run.ioErrorsQuiet = kTrue;
    versionHeader = ReadManufacturerTable(session);
    session.run.ioErrorsQuiet = quiet;
  }
  const bool failed = session.run.ioError != kFalse;
  const std::string reason = session.run.ioErrorText;
  CloseDeviceBytes(session);
  if (failed) {
    session.catalogue.manufacturerCount = 0;
    ErrorBox(session, reason + "...\r...while loading device file " + name);
    return 9;
  }
  if (!versionHeader) {
    // Loading it anyway would show its first bytes as the version and an empty catalogue.
    session.catalogue.manufacturerCount = 0;
    session.catalogue.manufacturers.fill(ManufacturerEntry{});
    session.run.helpItem = kDeviceFileHelp;
    ErrorBox(session, "Bad data in device file " + name + "~0566");
    return 9;
  }
  session.run.deviceListsPresent = kTrue;
  return 0;
}

bool OpenDeviceFile(Session& session) {
  const std::string name = DeviceFileName(session);
  session.catalogue.deviceFilePath = LocateCatalogueFile(session, name);
  if (session.catalogue.deviceFilePath.empty()) {
    session.run.helpItem = kDeviceFileHelp;
    ErrorBox(session, "Device file " + name + " not found");
    session.run.ioError = kTrue;
    return false;
  }
  if (!OpenDeviceBytes(session, session.catalogue.deviceFilePath)) {
    ErrorBox(session, "Error opening device file");
    session.run.ioError = kTrue;
    return false;
  }
  return true;
}

void CloseDeviceFile(Session& session) {
  CloseDeviceBytes(session);
}
