// How a text typed into the file selection dialog moves its drive, path and specification.
#include "files/file_access.h"
#include "files/file_directory.h"
#include "platform/file_names.h"
#include "screen/file_name_check.h"
#include "session/file_selection_state.h"
#include "session/session.h"
#include "text/text_helpers.h"

namespace {

// Turns typed text into a drive, an absolute path and a file specification. InterpretEntry
// completes directory-like text with the pattern, checks it, makes it absolute, folds its dots and
// finally asks the disk whether it names a directory. It returns true when the lists should be
// shown for the new place and false when a plain file name was given. Paths built here start with
// a backslash, and place.path also ends with one, which the callers rely on when they append
// names.
bool EndsWith(const std::string& text, std::string_view end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

// Returns the path without its drive, in small letters and with a backslash at both ends:
// "C:\WORK" becomes "\work\". An empty answer becomes the root, "\". The quiet flag is put back to
// what the caller had.
std::string DriveDirectory(Session& session, char drive) {
  Flag quiet = session.run.ioErrorsQuiet;
  session.run.ioErrorsQuiet = kTrue;
  std::string directory = CurrentDirectory(session, std::string(1, drive) + ":");
  session.run.ioError = kFalse;
  session.run.ioErrorsQuiet = quiet;
  size_t colon = directory.find(':');
  std::string path = colon == std::string::npos ? "" : directory.substr(colon + 1);
  if (path.empty() || path.front() != '\\') path.insert(path.begin(), '\\');
  if (path.back() != '\\') path += '\\';
  return LowerCase(path);
}

namespace {

// "\\" and "\.\" fold into "\"; each ".." takes away the directory before it (never the root).
std::string Normalised(const std::string& absolute) {
  // Only parts followed by a backslash are folded; the text after the last one is kept as it is.
  // "\work\..\lib\*.cir" drops "work" and gives "\lib\*.cir".
  std::vector<std::string> parts;
  size_t start = 1;
  while (true) {
    size_t cut = absolute.find('\\', start);
    if (cut == std::string::npos) break;
    std::string part = absolute.substr(start, cut - start);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    start = cut + 1;
  }
  std::string result = "\\";
  for (const std::string& part : parts) result += part + "\\";
  return result + absolute.substr(start);
}

bool IsDirectory(Session& session, char drive, const std::string& absolute) {
  // The root has no directory entry of its own that a search could find.
  if (absolute == "\\") return true;
  std::string name = absolute.back() == '\\' ? absolute.substr(0, absolute.size() - 1) : absolute;
  FileSearch search;
  FoundFile found;
  bool any = FindFirst(session, search, std::string(1, drive) + ":" + name, found);
  session.run.ioError = kFalse;
  while (any) {
    if (found.isDirectory) return true;
    any = FindNext(search, found);
  }
  return false;
}

}  // namespace

bool InterpretEntry(Session& session, FileSelectionPlace& place, const std::string& typed,
                    const std::string& pattern) {
  // The first call starts from the current drive and its directory; later calls move on from the
  // place already reached.
  if (!place.started) {
    place.drive = CurrentDrive(session);
    place.path = DriveDirectory(session, place.drive);
    place.specification = pattern;
  }
  std::string text = Trim(ReplaceAll(typed, "/", "\\"));
  if (text.empty()) {
    place.started = true;
    return true;
  }
  text = ReplaceAll(ReplaceAll(text, "...", ".."), "\\\\", "\\");
  if (EndsWith(text, "..") || EndsWith(text, "\\.")) {
    text += "\\" + pattern;
  } else if (text == ".") {
    text = pattern;
  } else if (EndsWith(text, "\\") || EndsWith(text, ":")) {
    text += pattern;
  }
  // The typed text is checked as a DOS name; the directory it is taken from came from the
  // disk, where Linux names need not be DOS names, and is not checked again.
  if (!ValidateFileName(session, text, "", true, true)) text = pattern;
  bool driveGiven = text.size() >= 2 && text[1] == ':';
  char drive = place.drive;
  if (driveGiven) {
    drive = static_cast<char>(UpperCase(text.substr(0, 1))[0]);
    text.erase(0, 2);
  }
  // A relative text continues from place.path, so "sub\*.cir" in "\work\" gives "\work\sub\*.cir".
  // After a drive letter, or on the first call, it continues from that drive's current directory
  // instead.
  bool fresh = driveGiven || !place.started;
  if (text.empty() || text.front() != '\\') {
    text = (fresh ? DriveDirectory(session, drive) : place.path) + text;
  }
  text = Normalised(text);
  place.drive = drive;
  place.started = true;
  // The drive is probed first so that IsDirectory does not search one that fails.
  if (ProbeDrive(session, drive) == 0 && !HasFileWildcard(text) &&
      IsDirectory(session, drive, text)) {
    place.path = text.back() == '\\' ? text : text + "\\";
    place.specification = pattern;
    return true;
  }
  // Normalised starts its result with a backslash, so cut is always found. "\work\amp.cir" splits
  // into "\work\" and "amp.cir", and without a wildcard the result is false.
  size_t cut = text.rfind('\\');
  place.path = text.substr(0, cut + 1);
  place.specification = text.substr(cut + 1);
  if (place.specification.empty()) place.specification = pattern;
  return HasFileWildcard(place.specification);
}
