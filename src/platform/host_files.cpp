/*
 * Does the file work on the host for DOS names: opening, locking, reading, listing, deleting and
 * replacing files, and running commands. Names go through ResolveDosName, which maps the drive and
 * then looks for the real spelling on disk; failures come back as DOS error codes, 0 meaning
 * success. HostFile owns a descriptor and closes it. To replace a file, call HostBeginReplacement,
 * fill the new copy with HostWriteAt, then call HostCommitReplacement, which renames the copy over
 * the target, or HostDiscardReplacement; HostReplacement carries the paths between these calls.
 */
#include "platform/host_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <strings.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <string>

#include "platform/file_error_codes.h"

extern char** environ;

namespace {

// Reads errno, so it must run before another system call can overwrite it.
int LastError() {
  return FileErrorFromErrno(errno);
}

std::string CurrentHostDirectory() {
  char buffer[PATH_MAX];
  if (getcwd(buffer, sizeof buffer) == nullptr) return "/";
  return buffer;
}

// Works on the text alone: "a/b" gives "a", "b" gives ".". The results "/" and "." are their own
// parents, which ends the climb in HostFreeSpace.
std::string ParentOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string LastPartOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool IsDirectory(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A missing file is "File Not Found" when its directory is there, else "Path Not Found".
int MissingError(const std::string& hostPath) {
  return IsDirectory(ParentOf(hostPath)) ? file_error::kFileNotFound : file_error::kPathNotFound;
}

int ErrorFor(int hostError, const std::string& hostPath) {
  if (hostError == ENOENT) return MissingError(hostPath);
  return FileErrorFromErrno(hostError);
}

// Entry of directory whose name equals part without regard to case; the first in byte order
// when several do.
std::string FindEntryIgnoringCase(const std::string& directory, const std::string& part) {
  DIR* dir = opendir(directory.empty() ? "." : directory.c_str());
  if (dir == nullptr) return "";
  std::string best;
  while (const dirent* entry = readdir(dir)) {
    // Taking the smallest name makes the choice independent of readdir order: for DATA, "Data"
    // beats "data".
    if (strcasecmp(entry->d_name, part.c_str()) == 0 && (best.empty() || entry->d_name < best)) {
      best = entry->d_name;
    }
  }
  closedir(dir);
  return best;
}

int OpenFlags(HostOpenMode mode) {
  switch (mode) {
    case HostOpenMode::kReadExisting:
      return O_RDONLY;
    case HostOpenMode::kWriteEmptied:
      return O_WRONLY | O_CREAT | O_TRUNC;
    case HostOpenMode::kAppend:
      return O_WRONLY | O_CREAT | O_APPEND;
    case HostOpenMode::kReadWrite:
      return O_RDWR | O_CREAT;
  }
  return O_RDONLY;
}

// Only plain files and character devices are data files; a directory or a pipe is refused
// (opening a pipe without O_NONBLOCK could wait for ever).
int CheckOpened(int fd) {
  struct stat st {};
  if (fstat(fd, &st) != 0) return LastError();
  if (!S_ISREG(st.st_mode) && !S_ISCHR(st.st_mode)) return file_error::kPathFileAccessError;
  // HostOpen needs O_NONBLOCK for the open alone; it is cleared here so that later reads and
  // writes wait as usual.
  const int flags = fcntl(fd, F_GETFL);
  if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) return LastError();
  return 0;
}

mode_t CurrentUmask() {
  const mode_t mask = umask(0);
  umask(mask);
  return mask;
}

void SyncDirectory(const std::string& directory) {
  const int fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);  // durability of the rename; a file system that cannot sync directories is fine
  close(fd);
}

}  // namespace

// Closes the descriptor held so far, then leaves the source at -1 so that two objects never close
// the same one.
HostFile& HostFile::operator=(HostFile&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) close(fd_);
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

HostFile::~HostFile() {
  if (fd_ >= 0) close(fd_);
}

int HostFile::Close() {
  if (fd_ < 0) return 0;
  const int result = close(fd_);
  // Cleared even when close fails: Linux frees the number anyway, and a second close could hit a
  // file opened since.
  fd_ = -1;
  return result == 0 ? 0 : LastError();
}

// Resolves the path part by part, keeping a part that exists as typed and else searching its
// directory without regard to case. With /work/Data on disk, "/WORK/DATA/NEW.TXT" becomes
// "/work/Data/NEW.TXT". An exact match of the whole path returns at once; lstat makes a dangling
// link count as present.
std::string MatchHostCase(const std::string& hostPath) {
  struct stat st {};
  if (hostPath.empty() || lstat(hostPath.c_str(), &st) == 0) return hostPath;
  std::string resolved = hostPath.front() == '/' ? "/" : "";
  size_t from = hostPath.front() == '/' ? 1 : 0;
  while (from <= hostPath.size()) {
    size_t slash = hostPath.find('/', from);
    if (slash == std::string::npos) slash = hostPath.size();
    const std::string part = hostPath.substr(from, slash - from);
    const std::string here = resolved.empty() || resolved.back() == '/' ? resolved : resolved + "/";
    if (!part.empty()) {
      std::string candidate = here + part;
      if (lstat(candidate.c_str(), &st) != 0) {
        const std::string match = FindEntryIgnoringCase(resolved, part);
        // Nothing below a missing part can exist, so the rest stays as typed; this is how a new
        // file gets its name.
        if (match.empty()) return here + hostPath.substr(from);
        candidate = here + match;
      }
      resolved = candidate;
    }
    from = slash + 1;
  }
  return resolved;
}

int ResolveDosName(const DriveMap& drives, std::string_view dosName, std::string& hostPath) {
  const HostPath mapped = DosToHostPath(drives, dosName, CurrentHostDirectory());
  if (mapped.error != 0) return mapped.error;
  hostPath = MatchHostCase(mapped.path);
  return 0;
}

// file is replaced only after the checks have passed, so on failure the caller's old descriptor
// stays open.
int HostOpen(const DriveMap& drives, std::string_view dosName, HostOpenMode mode, HostFile& file) {
  std::string path;
  if (const int error = ResolveDosName(drives, dosName, path); error != 0) return error;
  int fd;
  do {
    // O_NONBLOCK keeps the open of a pipe from waiting; O_CLOEXEC keeps the descriptor out of
    // commands started by HostRunCommand.
    fd = open(path.c_str(), OpenFlags(mode) | O_CLOEXEC | O_NONBLOCK, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return ErrorFor(errno, path);
  HostFile opened(fd);
  if (const int error = CheckOpened(fd); error != 0) return error;
  file = std::move(opened);
  return 0;
}

int HostOpenLocked(const DriveMap& drives, std::string_view dosName, HostFile& file) {
  // Each round opens anew. If another program renames its copy over the name while flock waits,
  // the lock won is on the old inode; the numbers differ, opened is destroyed, which drops that
  // lock, and the next round opens the new file. A deleted name is created again by kReadWrite.
  for (;;) {
    HostFile opened;
    if (const int error = HostOpen(drives, dosName, HostOpenMode::kReadWrite, opened); error != 0)
      return error;
    int result;
    do {
      result = flock(opened.Descriptor(), LOCK_EX);
    } while (result != 0 && errno == EINTR);
    if (result != 0) return LastError();
    // Whoever held the lock may have renamed a new file over the name or deleted it; the
    // lock only counts on the file the name stands for now.
    std::string path;
    if (const int error = ResolveDosName(drives, dosName, path); error != 0) return error;
    struct stat held {};
    struct stat named {};
    if (fstat(opened.Descriptor(), &held) != 0) return LastError();
    if (stat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
        held.st_ino == named.st_ino && held.st_nlink > 0) {
      file = std::move(opened);
      return 0;
    }
  }
}

// Loops because pread may return less than asked. End of file is no error but shows as got below
// the buffer size: 128 bytes wanted at offset 256 of a 300-byte file give 44, then 0 ends the
// loop.
int HostReadAt(const HostFile& file, int64_t offset, std::span<uint8_t> buffer, size_t& got) {
  got = 0;
  while (got < buffer.size()) {
    const ssize_t n = pread(file.Descriptor(), buffer.data() + got, buffer.size() - got,
                            static_cast<off_t>(offset) + static_cast<off_t>(got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return LastError();
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  return 0;
}

// A negative offset writes at the descriptor's own position, which under kAppend is the end of the
// file. After an error some of the bytes may already be written.
int HostWriteAt(const HostFile& file, int64_t offset, std::span<const uint8_t> bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = offset < 0
                          ? write(file.Descriptor(), bytes.data() + done, bytes.size() - done)
                          : pwrite(file.Descriptor(), bytes.data() + done, bytes.size() - done,
                                   static_cast<off_t>(offset) + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return LastError();
    if (n == 0) return file_error::kDiskFull;
    done += static_cast<size_t>(n);
  }
  return 0;
}

int HostFileSize(const HostFile& file, int64_t& size) {
  struct stat st {};
  if (fstat(file.Descriptor(), &st) != 0) return LastError();
  size = st.st_size;
  return 0;
}

int HostTruncate(const HostFile& file, int64_t size) {
  while (ftruncate(file.Descriptor(), static_cast<off_t>(size)) != 0) {
    if (errno != EINTR) return LastError();
  }
  return 0;
}

// unlink removes a link, not the file behind it. Linux answers EISDIR for a directory, which comes
// out as 75; wildcards are not expanded.
int HostDelete(const DriveMap& drives, std::string_view dosName) {
  std::string path;
  if (const int error = ResolveDosName(drives, dosName, path); error != 0) return error;
  if (unlink(path.c_str()) != 0) return ErrorFor(errno, path);
  return 0;
}

int HostListDirectory(const DriveMap& drives, std::string_view dosSpec,
                      std::vector<HostDirEntry>& entries) {
  entries.clear();
  std::string spec(dosSpec);
  for (char& c : spec) {
    if (c == '\\') c = '/';
  }
  // The separator stays with the directory: "D:\DATA\*.TXT" splits into "D:/DATA/" and "*.TXT",
  // "C:*.TXT" into "C:" and "*.TXT". "C:\DATA" therefore lists the entry DATA itself, not its
  // content.
  const size_t cut = spec.find_last_of("/:");
  std::string pattern = cut == std::string::npos ? spec : spec.substr(cut + 1);
  std::string directoryName = cut == std::string::npos ? "" : spec.substr(0, cut + 1);
  if (pattern.empty()) pattern = "*.*";
  std::string directory = ".";
  if (!directoryName.empty()) {
    if (const int error = ResolveDosName(drives, directoryName, directory); error != 0) {
      return error;
    }
  }
  DIR* dir = opendir(directory.c_str());
  if (dir == nullptr) {
    return errno == ENOENT ? file_error::kPathNotFound : FileErrorFromErrno(errno);
  }
  const std::string prefix = directory.back() == '/' ? directory : directory + "/";
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    // Names with a leading dot are skipped, which drops ".", ".." and the hidden copies of a
    // replacement under way.
    if (name.front() == '.' || !WildcardMatch(pattern, name)) continue;
    struct stat st {};
    const std::string path = prefix + name;
    if (stat(path.c_str(), &st) != 0) continue;  // a dangling link names nothing
    HostDirEntry found{name, 0, S_ISDIR(st.st_mode), st.st_size};
    if (found.isDirectory) {
      found.attributes = kAttributeDirectory;
      found.size = 0;
    } else if (S_ISREG(st.st_mode)) {
      found.attributes = kAttributeArchive;
      if (access(path.c_str(), W_OK) != 0) found.attributes |= kAttributeReadOnly;
    } else {
      continue;
    }
    entries.push_back(std::move(found));
  }
  closedir(dir);
  std::sort(entries.begin(), entries.end(),
            [](const HostDirEntry& a, const HostDirEntry& b) { return a.name < b.name; });
  return 0;
}

// With wildcards a plain file must match; a full name also accepts a device. A missing file in a
// present directory is success with exists false, while a missing directory is 76.
int HostFileExists(const DriveMap& drives, std::string_view dosName, bool& exists) {
  exists = false;
  if (HasFileWildcard(dosName)) {
    std::vector<HostDirEntry> entries;
    if (const int error = HostListDirectory(drives, dosName, entries); error != 0) return error;
    exists = std::any_of(entries.begin(), entries.end(),
                         [](const HostDirEntry& e) { return !e.isDirectory; });
    return 0;
  }
  std::string path;
  if (const int error = ResolveDosName(drives, dosName, path); error != 0) return error;
  struct stat st {};
  if (stat(path.c_str(), &st) == 0) {
    exists = !S_ISDIR(st.st_mode);
    return 0;
  }
  if (errno == ENOENT) {
    return MissingError(path) == file_error::kFileNotFound ? 0 : file_error::kPathNotFound;
  }
  return ErrorFor(errno, path);
}

char HostCurrentDrive(const DriveMap& drives) {
  const char drive = DriveOfHostDirectory(drives, CurrentHostDirectory());
  return drive != 0 ? drive : 'C';
}

// Just the first character of driveText counts, and "" or ":" means the current drive. For another
// drive the root is reported, "D:\", since the process has one working directory.
int HostCurrentDirectory(const DriveMap& drives, std::string_view driveText,
                         std::string& dosDirectory) {
  const std::string cwd = CurrentHostDirectory();
  const char current = DriveOfHostDirectory(drives, cwd);
  char drive = current != 0 ? current : 'C';
  if (!driveText.empty() && driveText.front() != ':') drive = driveText.front();
  if (drive >= 'a' && drive <= 'z') drive = static_cast<char>(drive - 'a' + 'A');
  if (drive < 'A' || drive > 'Z') return file_error::kBadFileName;
  if (drives.Root(drive).empty()) return file_error::kDiskNotReady;
  dosDirectory = HostToDosDirectory(drives, drive, drive == current ? cwd : drives.Root(drive));
  return 0;
}

int HostFreeSpace(const DriveMap& drives, std::string_view dosPath, int64_t& bytes) {
  std::string path;
  if (const int error = ResolveDosName(drives, dosPath, path); error != 0) return error;
  // A name that does not exist yet is measured where it would go: /work/new/a.txt climbs to
  // /work/new and, if that is missing, to /work.
  while (!IsDirectory(path)) {
    const std::string parent = ParentOf(path);
    if (parent == path) break;
    path = parent;
  }
  struct statvfs vfs {};
  if (statvfs(path.c_str(), &vfs) != 0) return LastError();
  // f_bavail counts what ordinary users may still fill, in units of f_frsize: 1000 blocks of 4096
  // give 4096000 bytes.
  bytes = static_cast<int64_t>(vfs.f_bavail) * static_cast<int64_t>(vfs.f_frsize);
  return 0;
}

// An unmapped letter is not ready (21), while 15 is kept for characters that are no letter.
// Listing needs read permission on the root, entering it execute permission.
int HostDriveStatus(const DriveMap& drives, char letter) {
  if (!((letter >= 'a' && letter <= 'z') || (letter >= 'A' && letter <= 'Z'))) {
    return drive_status::kNoSuchDrive;
  }
  const std::string& root = drives.Root(letter);
  if (root.empty() || !IsDirectory(root) || access(root.c_str(), R_OK | X_OK) != 0) {
    return drive_status::kNotReady;
  }
  return drive_status::kReady;
}

namespace {

// Hidden names of new copies: "." + the file's name + "." + six letters or digits.
bool IsCopyNameOf(const std::string& entry, const std::string& name) {
  // For DATA.TXT this takes ".DATA.TXT.k3x9ab": the prefix and exactly six more characters. It
  // must stay in step with the names made by LinkUnnamed and mkostemp.
  const std::string prefix = "." + name + ".";
  return entry.size() == prefix.size() + 6 && entry.compare(0, prefix.size(), prefix) == 0;
}

// Copies that a crash left under a hidden name. Every copy is locked by the program writing
// it until it has been renamed into place, so a copy whose lock can be taken has lost its
// writer; one still locked belongs to a program saving the same file right now.
void RemoveStaleCopies(const std::string& directory, const std::string& name) {
  DIR* dir = opendir(directory.c_str());
  if (dir == nullptr) return;
  while (const dirent* entry = readdir(dir)) {
    if (!IsCopyNameOf(entry->d_name, name)) continue;
    const std::string path = directory + "/" + entry->d_name;
    // O_NOFOLLOW refuses a link under such a name, and O_NONBLOCK keeps a pipe from stalling the
    // scan.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) continue;
    struct stat info {};
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && flock(fd, LOCK_EX | LOCK_NB) == 0)
      unlink(path.c_str());
    close(fd);
  }
  closedir(dir);
}

// A new file in directory that has no name yet; -1 where the file system cannot do that.
int OpenUnnamed(const std::string& directory, mode_t mode) {
  // The kernel frees such a file when its last descriptor closes, so a crash before the link
  // leaves nothing behind.
  return open(directory.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
}

// Gives the unnamed file a hidden name beside the target, just before the rename.
int LinkUnnamed(int fd, HostReplacement& replacement) {
  // A link cannot take over an existing name but a rename can, hence the step through a hidden
  // name. Once temporaryPath is set, HostReplacement removes that name if the rename does not
  // happen.
  const std::string descriptor = "/proc/self/fd/" + std::to_string(fd);
  const std::string base =
      ParentOf(replacement.targetPath) + "/." + LastPartOf(replacement.targetPath) + ".";
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = base;
    for (int k = 0; k < 6; ++k) name += kLetters[static_cast<size_t>(rand()) % 36];
    if (linkat(AT_FDCWD, descriptor.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0 ||
        linkat(fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0) {
      replacement.temporaryPath = name;
      return 0;
    }
    if (errno != EEXIST) return LastError();
  }
  return LastError();
}

}  // namespace

// Creates a locked, empty copy beside the target, in the same directory because rename cannot
// cross file systems. The target's content stays untouched until HostCommitReplacement.
int HostBeginReplacement(const DriveMap& drives, std::string_view dosName, HostFile& file,
                         HostReplacement& replacement) {
  std::string target;
  if (const int error = ResolveDosName(drives, dosName, target); error != 0) return error;
  // A link is kept: the file it points at is the one replaced.
  if (char* real = realpath(target.c_str(), nullptr)) {
    target = real;
    free(real);
  }
  struct stat old {};
  const bool existed = stat(target.c_str(), &old) == 0;
  if (existed && !S_ISREG(old.st_mode)) return file_error::kPathFileAccessError;
  const std::string directory = ParentOf(target);
  if (!IsDirectory(directory)) return file_error::kPathNotFound;
  RemoveStaleCopies(directory, LastPartOf(target));
  // An old mode 0640 is carried over; a new file under umask 022 gets 0666 & ~022 = 0644.
  const mode_t mode = existed ? (old.st_mode & 07777) : (0666 & ~CurrentUmask());
  std::string temporary;
  int fd = OpenUnnamed(directory, mode);
  if (fd < 0) {
    temporary = directory + "/." + LastPartOf(target) + ".XXXXXX";
    // mkostemp fills in the six X, giving the shape that IsCopyNameOf looks for, with mode 0600
    // until fchmod.
    fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return ErrorFor(errno, temporary);
  }
  HostFile created(fd);
  (void)flock(fd, LOCK_EX);  // held until the copy has its final name
  // The mode is set again: an unnamed file's mode was cut by the umask.
  if (fchmod(fd, mode) != 0) {
    const int error = LastError();
    // No HostReplacement owns the name yet, so it is removed by hand.
    if (!temporary.empty()) unlink(temporary.c_str());
    return error;
  }
  file = std::move(created);
  replacement = HostReplacement(temporary, target);
  replacement.unnamed = temporary.empty();
  return 0;
}

HostReplacement::HostReplacement(HostReplacement&& other) noexcept
    : temporaryPath(std::move(other.temporaryPath)),
      targetPath(std::move(other.targetPath)),
      unnamed(other.unnamed) {
  // A moved-from string has an unspecified value; left filled, it would let the destructor of
  // other delete the copy.
  other.temporaryPath.clear();
}

HostReplacement& HostReplacement::operator=(HostReplacement&& other) noexcept {
  if (this != &other) {
    if (!temporaryPath.empty()) unlink(temporaryPath.c_str());
    temporaryPath = std::move(other.temporaryPath);
    targetPath = std::move(other.targetPath);
    unnamed = other.unnamed;
    other.temporaryPath.clear();
  }
  return *this;
}

HostReplacement::~HostReplacement() {
  if (!temporaryPath.empty()) unlink(temporaryPath.c_str());
}

int HostCommitReplacement(HostFile& file, HostReplacement& replacement) {
  int error = 0;
  // The data must be on disk before the name changes, or a crash could leave the target pointing
  // at an incomplete file. The rename then swaps in one step: readers see the old file or the new
  // one.
  if (fsync(file.Descriptor()) != 0) error = LastError();
  if (error == 0 && replacement.unnamed) error = LinkUnnamed(file.Descriptor(), replacement);
  if (error == 0 &&
      rename(replacement.temporaryPath.c_str(), replacement.targetPath.c_str()) != 0) {
    error = LastError();
  }
  // Closed only now: the lock marks the hidden copy as in use until it has been renamed. The
  // data reached the disk with fsync, so a late close failure changes nothing.
  (void)file.Close();
  if (error != 0) {
    if (!replacement.temporaryPath.empty()) unlink(replacement.temporaryPath.c_str());
    replacement.temporaryPath.clear();
    return error;
  }
  replacement.temporaryPath.clear();
  SyncDirectory(ParentOf(replacement.targetPath));
  return 0;
}

// An unnamed copy vanishes with the close; a named one needs the unlink. The target keeps its old
// content.
void HostDiscardReplacement(HostFile& file, HostReplacement& replacement) {
  (void)file.Close();
  if (!replacement.temporaryPath.empty()) unlink(replacement.temporaryPath.c_str());
  replacement.temporaryPath.clear();
}

// Runs the text with /bin/sh -c and waits for it; an empty command starts the shell named by
// SHELL, else /bin/sh, for interactive use.
int HostRunCommand(std::string_view command) {
  const char* shell = getenv("SHELL");
  std::string program = command.empty() && shell != nullptr && *shell != '\0' ? shell : "/bin/sh";
  std::string text(command);
  std::string dashC = "-c";
  // argv points into program, dashC and text, which must outlive posix_spawn.
  std::vector<char*> argv{program.data()};
  if (!command.empty()) {
    argv.push_back(dashC.data());
    argv.push_back(text.data());
  }
  argv.push_back(nullptr);

  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  // Ignored signals stay ignored across exec, so the child has both reset; Ctrl-C then still stops
  // the command.
  sigaddset(&defaults, SIGINT);
  sigaddset(&defaults, SIGQUIT);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
  // Like system(): Ctrl-C in the child must not end this program.
  struct sigaction ignore {
  }, oldInt{}, oldQuit{};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGINT, &ignore, &oldInt);
  sigaction(SIGQUIT, &ignore, &oldQuit);

  pid_t child = 0;
  const int spawnError =
      posix_spawn(&child, program.c_str(), nullptr, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  int status = 0;
  if (spawnError == 0) {
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
  }
  sigaction(SIGINT, &oldInt, nullptr);
  sigaction(SIGQUIT, &oldQuit, nullptr);
  if (spawnError != 0) return FileErrorFromErrno(spawnError);
  if (!command.empty() && WIFEXITED(status)) {
    // Shell convention: 127 is command not found, 126 found but not executable. Other exit codes
    // count as success, and an interactive shell's code is ignored because it reflects its last
    // command.
    if (WEXITSTATUS(status) == 127) return file_error::kFileNotFound;
    if (WEXITSTATUS(status) == 126) return file_error::kPermissionDenied;
  }
  return 0;
}

DriveMap DriveMapFromEnvironment() {
  const char* value = getenv("CMDRIVES");
  // A value set but empty also ends in the default map, as ParseDriveMap starts from it.
  return value == nullptr ? DefaultDriveMap() : ParseDriveMap(value);
}
