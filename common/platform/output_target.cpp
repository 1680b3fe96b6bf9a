#include "common/platform/output_target.hpp"

#include <sys/stat.h>

#include <cctype>
#include <cstdlib>
#include <string_view>

#ifdef _WIN32
#include <filesystem>
#include <system_error>

#include "common/platform/paths.hpp"
#else
#include <unistd.h>

#include <vector>
#endif

namespace platform {

namespace {

constexpr int maxLinks = 40;

}  // namespace

#ifdef _WIN32

namespace {

// "NUL", "con.txt", "COM1": the names that Windows gives to devices in every folder.
bool namesDevice(const std::filesystem::path& path) {
  std::string stem = utf8FromPath(path.stem());
  for (char& c : stem) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  static constexpr std::string_view devices[] = {"NUL", "CON", "PRN", "AUX", "CONOUT$", "CONIN$"};
  for (std::string_view device : devices)
    if (stem == device) return true;
  return stem.size() == 4 && (stem.starts_with("COM") || stem.starts_with("LPT")) &&
         stem[3] >= '1' && stem[3] <= '9';
}

}  // namespace

OutputTarget outputTarget(const std::string& utf8Name) {
  std::filesystem::path path = pathFromUtf8(utf8Name);
  if (namesDevice(path)) return {OutputKind::Stream, utf8Name};
  std::error_code error;
  for (int link = 0; link < maxLinks; ++link) {
    const std::filesystem::file_status status = std::filesystem::symlink_status(path, error);
    if (error || !std::filesystem::is_symlink(status)) break;
    const std::filesystem::path next = std::filesystem::read_symlink(path, error);
    if (error) break;
    path = next.is_absolute() ? next : path.parent_path() / next;
  }
  return {OutputKind::File, utf8FromPath(path)};
}

#else  // Linux and the other POSIX systems

namespace {

bool isStream(mode_t mode) {
  return S_ISCHR(mode) || S_ISBLK(mode) || S_ISFIFO(mode) || S_ISSOCK(mode);
}

std::string folderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return {};
  return path.substr(0, slash + 1);
}

// A link in /proc names a descriptor of a process (/dev/stdout leads to /proc/self/fd/1, and
// /dev/fd is /proc/self/fd): what it reaches is that descriptor's file, already open, and it is
// written through it even when it is a regular file (`--csv /dev/stdout > out.csv` must not
// replace out.csv behind the shell).
bool isProcessDescriptor(const std::string& link, int& ownDescriptor) {
  const std::string folder = folderOf(link);
  char* real = ::realpath(folder.empty() ? "." : folder.c_str(), nullptr);
  if (real == nullptr) return false;
  const std::string resolved = real;
  std::free(real);
  if (!resolved.starts_with("/proc/")) return false;
  const std::string ownFolder = "/proc/" + std::to_string(::getpid()) + "/fd";
  const std::string name = link.substr(folder.size());
  if (resolved == ownFolder && !name.empty() &&
      name.find_first_not_of("0123456789") == std::string::npos && name.size() < 9)
    ownDescriptor = std::stoi(name);
  return true;
}

}  // namespace

OutputTarget outputTarget(const std::string& utf8Name) {
  std::string path = utf8Name;
  std::vector<char> buffer(4096);
  for (int link = 0; link <= maxLinks; ++link) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) return {OutputKind::File, path};  // a new file
    if (!S_ISLNK(status.st_mode)) {
      if (isStream(status.st_mode)) return {OutputKind::Stream, utf8Name};
      return {OutputKind::File, path};
    }
    if (int own = -1; isProcessDescriptor(path, own)) return {OutputKind::Stream, utf8Name, own};
    const ssize_t length = ::readlink(path.c_str(), buffer.data(), buffer.size());
    if (length < 0 || static_cast<std::size_t>(length) >= buffer.size()) break;
    const std::string next(buffer.data(), static_cast<std::size_t>(length));
    path = next.starts_with('/') ? next : folderOf(path) + next;
  }
  return {OutputKind::File, utf8Name};  // the open that follows names the fault (ELOOP)
}

#endif

}  // namespace platform
