#include "platform/install_location.h"

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <climits>

namespace {

bool IsDirectory(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// An absolute path with "." and ".." parts taken out ("/usr/bin/../share" is "/usr/share"),
// so drive directories, which are compared as written, recognise it.
std::string Normalised(std::string_view path) {
  std::string out;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (part == "..") {
      if (!out.empty()) out.erase(out.rfind('/'));
    } else if (!part.empty() && part != ".") {
      out += '/';
      out += part;
    }
  }
  return out.empty() ? std::string("/") : out;
}

}  // namespace

std::string ExecutableDirectory() {
  std::array<char, PATH_MAX> buffer{};
  const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
  if (length <= 0) return {};
  std::string path(buffer.data(), static_cast<size_t>(length));
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {};
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string InstalledDataDirectory(std::string_view executableDirectory,
                                   std::string_view besideExecutable, std::string_view compiledIn) {
  if (!executableDirectory.empty() && executableDirectory.front() == '/' &&
      !besideExecutable.empty()) {
    const std::string beside =
        Normalised(std::string(executableDirectory) + "/" + std::string(besideExecutable));
    if (IsDirectory(beside)) return beside;
  }
  return std::string(compiledIn);
}
