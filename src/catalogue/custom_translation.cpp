// Custom device names: looked up line by line in the custom name file and translated.
#include "catalogue/custom_translation.h"

#include <optional>

#include "catalogue/custom_names.h"
#include "catalogue/device_file_io.h"
#include "catalogue/device_queries.h"
#include "screen/boxes.h"
#include "session/help_items.h"
#include "session/session.h"

namespace {

constexpr int16_t kCustomFileMissingHelp = help::kCustomDeviceFileNotFound;
constexpr int16_t kCustomNameMissingHelp = help::kCustomNameNotFound;
constexpr int16_t kBadCodeHelp = help::kBadFamilyPinoutCode;
constexpr int16_t kTranslationMissingHelp = help::kTranslatedNameNotFound;

// True when the catalogue begins with a custom section and the first word of the device name is
// that section's name. The count is checked before entry 1 is read.
bool IsCustomName(const Session& session) {
  const std::string& name = session.options.deviceName;
  const std::string manufacturer = name.substr(0, name.find(' '));
  return session.catalogue.customSectionFirst != kFalse &&
         session.catalogue.manufacturerCount >= 1 &&
         manufacturer == session.catalogue.manufacturers[1].name;
}

std::optional<CustomNameEntry> FindCustomEntry(Session& session, const std::string& customName) {
  std::optional<CustomNameEntry> found;
  std::string line;
  // Reading stops at the first match, so the earlier of two lines with the same custom name wins.
  // Blank lines and lines without a colon are passed over.
  while (!found && ReadCustomText(session, line)) {
    const auto entry = ParseCustomLine(line);
    if (entry && entry->customName == customName) found = entry;
  }
  // Reached with or without a match, so the caller never has to close the file.
  CloseCustomText(session);
  return found;
}

// Returns the empty name that TranslateCustomName gives for failure, so a caller can show the
// reason and leave in one statement.
std::string Refuse(Session& session, const std::string& customName, int16_t help,
                   const std::string& reason) {
  session.run.helpItem = help;
  ErrorBox(session, "Unable to use custom device name \"" + customName + "\"\r" + reason);
  return {};
}

}  // namespace

// Gives the device name unchanged when it is not a custom one, the translation when it is, and an
// empty string after an error box. The session's deviceName is not altered; familyPinoutCode is
// set only on success.
std::string TranslateCustomName(Session& session) {
  if (!IsCustomName(session)) return session.options.deviceName;
  const std::string name = CatalogueTypeCode(session) + ".CUS";
  session.catalogue.customFilePath = LocateCatalogueFile(session, name);
  if (session.catalogue.customFilePath.empty()) {
    session.run.helpItem = kCustomFileMissingHelp;
    ErrorBox(session, "Custom device file not found");
    return {};
  }
  if (!OpenCustomText(session, session.catalogue.customFilePath)) {
    ErrorBox(session, "Error opening custom device file");
    return {};
  }
  const std::string& deviceName = session.options.deviceName;
  const auto space = deviceName.find(' ');
  // The first word is the section name; the custom name is all that follows the first blank and
  // may itself hold blanks.
  const std::string customName = space == std::string::npos ? "" : deviceName.substr(space + 1);
  const auto entry = FindCustomEntry(session, customName);
  if (!entry) return Refuse(session, customName, kCustomNameMissingHelp, "Custom name not found");

  // A family/pinout translation already contains its code, so it needs no catalogue lookup.
  if (IsFamilyPinoutForm(entry->translation)) {
    const FamilyPinoutText code = ReadFamilyPinoutText(entry->translation);
    if (!code.valid) {
      const auto blank = code.text.find(' ');
      // The code field is empty when the code is bad, so the rejected digits are cut from the text
      // again for the message.
      const std::string digits = blank == std::string::npos ? "" : code.text.substr(blank + 1);
      return Refuse(session, customName, kBadCodeHelp, "Bad family/pinout code \"" + digits + "\"");
    }
    session.run.familyPinoutCode = code.code;
    // The rewritten text is returned, so a file line with "FP 12AB" yields "F/P 12AB".
    return code.text;
  }
  const FoundDevice device = LookUpDevice(session, entry->translation);
  // An empty name is how the lookup reports that the translation is not in the catalogue.
  if (device.name.empty()) {
    return Refuse(session, customName, kTranslationMissingHelp,
                  "Translated name \"" + entry->translation + "\" not found");
  }
  session.run.familyPinoutCode = device.code;
  return entry->translation;
}
