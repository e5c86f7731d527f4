#include "screen/file_name_check.h"

#include <algorithm>

#include "screen/boxes.h"
#include "session/help_items.h"
#include "session/session.h"
#include "text/text_constants.h"
#include "text/text_helpers.h"

namespace {
constexpr int16_t kHelpBadFile = help::kBadFileSpecification;
constexpr int16_t kHelpBadPath = help::kBadPathSpecification;
constexpr int16_t kHelpBadDrive = help::kBadDriveSpecifier;
constexpr int16_t kHelpWrongExtension = help::kWrongFileExtension;

bool Refuse(Session& session, bool showErrors, int16_t helpItem, const std::string& message) {
  if (showErrors) {
    session.run.helpItem = helpItem;
    ErrorBox(session, message);
  }
  return false;
}

// Drive, directories and file part; the extension is checked afterwards.
bool CheckPath(Session& session, const std::string& name, bool allowWildcards, bool showErrors) {
  std::string_view rest = name;
  if (name.size() < 3) {
    if (!rest.empty() && rest.front() == '\\') rest.remove_prefix(1);
    if (FileNamePartIsGood(rest, false, allowWildcards)) return true;
    return Refuse(session, showErrors, kHelpBadFile, "Bad file specification");
  }
  if (name[1] == ':') {
    if (name[0] < 'a' || name[0] > 'z') {
      return Refuse(session, showErrors, kHelpBadDrive, "Bad DOS drive specifier");
    }
    rest.remove_prefix(2);
  }
  if (!rest.empty() && rest.front() == '\\') rest.remove_prefix(1);
  for (size_t cut = rest.find('\\'); cut != std::string_view::npos; cut = rest.find('\\')) {
    if (!FileNamePartIsGood(rest.substr(0, cut), true, false)) {
      return Refuse(session, showErrors, kHelpBadPath, "Bad path specification");
    }
    rest.remove_prefix(cut + 1);
  }
  if (FileNamePartIsGood(rest, false, allowWildcards)) return true;
  return Refuse(session, showErrors, kHelpBadFile, "Bad file specification");
}
}  // namespace

bool FileNamePartIsGood(std::string_view part, bool isDirectory, bool allowWildcards) {
  if (part.empty()) return false;
  // Control characters name no DOS file; let through, a name read from a file would create
  // a file of escape sequences on the host.
  if (std::any_of(part.begin(), part.end(),
                  [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }))
    return false;
  if (part == "." || part == "..") return isDirectory;
  const std::string_view bad =
      (allowWildcards && !isDirectory) ? FILENAME_BAD_CHARS_WILD : FILENAME_BAD_CHARS;
  std::string_view base = part;
  std::string_view extension;
  if (const size_t dot = part.find('.'); dot != std::string_view::npos) {
    base = part.substr(0, dot);
    extension = part.substr(dot + 1);
    if (base.empty() || extension.size() > 3) return false;
  }
  if (base.size() > 8) return false;
  return !ContainsAnyChar(base, bad) && !ContainsAnyChar(extension, bad);
}

bool ValidateFileName(Session& session, std::string& name, std::string_view requiredExtension,
                      bool allowWildcards, bool showErrors) {
  name = LowerCase(ReplaceAll(name, "/", "\\"));
  if (!CheckPath(session, name, allowWildcards, showErrors)) return false;
  if (requiredExtension.empty()) return true;
  const std::string extension = LowerCase(requiredExtension);
  const size_t lastSlash = name.rfind('\\');
  const size_t fileStart = lastSlash == std::string::npos ? 0 : lastSlash + 1;
  if (name.find('.', fileStart) == std::string::npos) name += extension;
  if (name.ends_with(extension)) return true;
  return Refuse(session, showErrors, kHelpWrongExtension,
                "Filename must end with " + Quote(requiredExtension));
}
