/*
 * Turns DOS names into host paths and back by text alone, without touching the file system. A
 * DriveMap, built from the default or from a CMDRIVES value, supplies the drive roots that the
 * mapping functions read. DosToHostPath finds the current drive through DriveOfHostDirectory, then
 * puts the drive's root before the rest of the name; HostToDosDirectory goes the other way.
 * Wildcard matching and the errno table stand apart and share no state with the drive code.
 */
#include "platform/file_names.h"

#include <cerrno>

#include "platform/file_error_codes.h"

namespace {
struct ErrnoRow {
  int hostError;
  int code;
};
// One row per host error; everything else becomes 1000 + the number.
constexpr ErrnoRow kErrnoTable[] = {
    {EBADF, file_error::kBadFileNumber},
    {ENOENT, file_error::kFileNotFound},
    {EIO, file_error::kDeviceIoError},
    {EEXIST, file_error::kFileAlreadyExists},
    {ENOSPC, file_error::kDiskFull},
    {EDQUOT, file_error::kDiskFull},
    {EFBIG, file_error::kDiskFull},
    {ENAMETOOLONG, file_error::kBadFileName},
    {EILSEQ, file_error::kBadFileName},
    {EMFILE, file_error::kTooManyFiles},
    {ENFILE, file_error::kTooManyFiles},
    {ENXIO, file_error::kDeviceUnavailable},
    {ENODEV, file_error::kDeviceUnavailable},
    {EACCES, file_error::kPermissionDenied},
    {EPERM, file_error::kPermissionDenied},
    {EROFS, file_error::kPermissionDenied},
    {ENOMEDIUM, file_error::kDiskNotReady},
    {EMEDIUMTYPE, file_error::kDiskMediaError},
    {EXDEV, file_error::kRenameAcrossDisks},
    {EISDIR, file_error::kPathFileAccessError},
    {ENOTEMPTY, file_error::kPathFileAccessError},
    {EBUSY, file_error::kPathFileAccessError},
    {ETXTBSY, file_error::kPathFileAccessError},
    {ESPIPE, file_error::kPathFileAccessError},
    {ENOTDIR, file_error::kPathNotFound},
    {ELOOP, file_error::kPathNotFound},
};

char Lower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// A root without its trailing "/", so that root + "/" + rest never doubles the slash;
// the host root itself becomes empty.
std::string_view BareRoot(std::string_view root) {
  while (!root.empty() && root.back() == '/') root.remove_suffix(1);
  return root;
}

// With root "/mnt/usb/" and rest "/A.TXT" the result is "/mnt/usb/A.TXT"; with root "/" the bare
// root is empty, so the separator added here supplies the leading slash.
std::string Join(std::string_view root, std::string_view rest) {
  std::string out(BareRoot(root));
  while (!rest.empty() && rest.front() == '/') rest.remove_prefix(1);
  if (rest.empty()) return out.empty() ? std::string("/") : out;
  return out + "/" + std::string(rest);
}

// Greedy match that remembers just the latest star: on a mismatch it lets that star take one more
// character and tries again. "*.c" on "a.b.c" fails at "b", moves the star on to cover "a.b", then
// matches ".c".
bool GlobMatch(std::string_view pattern, std::string_view name) {
  size_t p = 0, n = 0, starP = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || Lower(pattern[p]) == Lower(name[n]))) {
      ++p, ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (starP != std::string_view::npos) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}
}  // namespace

const std::string& DriveMap::Root(char letter) const {
  // The result is a reference, so a letter outside A..Z needs an empty string that outlives the
  // call.
  static const std::string kNone;
  const char lower = Lower(letter);
  if (lower < 'a' || lower > 'z') return kNone;
  return roots[static_cast<size_t>(lower - 'a')];
}

DriveMap DefaultDriveMap() {
  DriveMap drives;
  drives.roots['c' - 'a'] = "/";
  return drives;
}

DriveMap ParseDriveMap(std::string_view value) {
  // Later entries win: "d=/a,d=/b" leaves d at /b. C: stays at "/" unless an entry changes it.
  DriveMap drives = DefaultDriveMap();
  while (!value.empty()) {
    const size_t comma = value.find(',');
    std::string_view entry = value.substr(0, comma);
    value = comma == std::string_view::npos ? std::string_view{} : value.substr(comma + 1);
    while (!entry.empty() && entry.front() == ' ') entry.remove_prefix(1);
    while (!entry.empty() && entry.back() == ' ') entry.remove_suffix(1);
    if (entry.size() < 2 || entry[1] != '=') continue;
    const char letter = Lower(entry[0]);
    if (letter < 'a' || letter > 'z') continue;
    std::string_view root = entry.substr(2);
    while (!root.empty() && root.front() == ' ') root.remove_prefix(1);
    drives.roots[static_cast<size_t>(letter - 'a')] = std::string(root);
  }
  return drives;
}

char DriveOfHostDirectory(const DriveMap& drives, std::string_view hostDirectory) {
  char best = 0;
  size_t bestLength = 0;
  for (size_t i = 0; i < drives.roots.size(); ++i) {
    if (drives.roots[i].empty()) continue;
    const std::string_view root = BareRoot(drives.roots[i]);
    // The character after the root must be a slash, else /mnt/usbkey would count as lying in
    // /mnt/usb.
    const bool inside = hostDirectory == root ||
                        (hostDirectory.starts_with(root) && hostDirectory.size() > root.size() &&
                         hostDirectory[root.size()] == '/');
    // The root "/" has length 0 once bared, so a first hit is taken by best == 0 and not by
    // length. With c=/ and d=/mnt/usb, /mnt/usb/x first gives C, then D with length 8.
    if (inside && (best == 0 || root.size() > bestLength)) {
      best = static_cast<char>('A' + i);
      bestLength = root.size();
    }
  }
  return best;
}

HostPath DosToHostPath(const DriveMap& drives, std::string_view dosName,
                       std::string_view currentDirectory) {
  // A NUL would cut the path short where it is later passed on as a C string.
  if (dosName.empty() || dosName.find('\0') != std::string_view::npos) {
    return {file_error::kBadFileName, ""};
  }
  std::string name(dosName);
  for (char& c : name) {
    if (c == '\\') c = '/';
  }
  std::string_view rest = name;
  const char current = DriveOfHostDirectory(drives, currentDirectory);
  char drive = 0;
  if (rest.size() >= 2 && rest[1] == ':') {
    // A non-letter lands outside A..Z here: '1' gives 49 - 97 + 65 = 17 and is refused.
    drive = static_cast<char>(Lower(rest[0]) - 'a' + 'A');
    if (drive < 'A' || drive > 'Z') return {file_error::kBadFileName, ""};
    rest.remove_prefix(2);
    // "x:name" is relative to the current directory when x is the current drive.
    if (drive == current && !rest.starts_with('/')) {
      return {0, rest.empty() ? std::string(".") : std::string(rest)};
    }
  } else if (rest.starts_with('/')) {
    drive = current != 0 ? current : 'C';
  } else {
    return {0, std::string(rest)};
  }
  // For a drive other than the current one "D:X" and "D:\X" both start at the root, as no
  // directory is kept per drive.
  const std::string& root = drives.Root(drive);
  if (root.empty()) return {file_error::kDiskNotReady, ""};
  return {0, Join(root, rest)};
}

std::string HostToDosDirectory(const DriveMap& drives, char drive, std::string_view hostDirectory) {
  std::string out = std::string(1, static_cast<char>(Lower(drive) - 'a' + 'A')) + ":\\";
  const std::string_view root = BareRoot(drives.Root(drive));
  if (!hostDirectory.starts_with(root)) return out;
  std::string_view rest = hostDirectory.substr(root.size());
  while (!rest.empty() && rest.front() == '/') rest.remove_prefix(1);
  for (char c : rest) out += c == '/' ? '\\' : c;
  return out;
}

bool HasFileWildcard(std::string_view name) {
  return name.find_first_of("*?") != std::string_view::npos;
}

bool WildcardMatch(std::string_view pattern, std::string_view name) {
  if (GlobMatch(pattern, name)) return true;
  // README fails "*.*" for want of a dot; the pattern cut to "*" then takes it.
  if (pattern.ends_with(".*") && name.find('.') == std::string_view::npos) {
    return GlobMatch(pattern.substr(0, pattern.size() - 2), name);
  }
  return false;
}

int FileErrorFromErrno(int hostError) {
  for (const ErrnoRow& row : kErrnoTable) {
    if (row.hostError == hostError) return row.code;
  }
  // An unlisted 22 becomes 1022. Even 0 would become 1000, so call this only after a failure.
  return file_error::kHostErrorBase + hostError;
}
