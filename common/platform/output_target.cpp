#include "common/platform/output_target.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>
#include <vector>

#include "common/platform/paths.hpp"

#ifdef _WIN32
#include <windows.h>

#include "common/platform/wide_text.hpp"
#endif

namespace platform {

#ifdef _WIN32

OutputTarget outputTargetOf(const std::string& utf8Name) {
  OutputTarget target{OutputKind::Missing, utf8Name};
  const std::wstring name = wideFromUtf8(utf8Name);
  const HANDLE handle = CreateFileW(name.c_str(), 0,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND)
      target.kind = OutputKind::Direct;  // the open tells what is wrong
    return target;
  }
  BY_HANDLE_FILE_INFORMATION information{};
  if (GetFileType(handle) != FILE_TYPE_DISK ||
      GetFileInformationByHandle(handle, &information) == 0) {
    target.kind = OutputKind::Direct;
  } else if ((information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    target.kind = OutputKind::Folder;
  } else {
    target.kind = OutputKind::RegularFile;
    if ((information.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
      // A symbolic link: the handle is on the file it leads to.
      wchar_t final[MAX_PATH * 4];
      const DWORD length = GetFinalPathNameByHandleW(handle, final, MAX_PATH * 4, 0);
      if (length > 0 && length < MAX_PATH * 4) target.path = utf8FromWide({final, length});
    }
  }
  CloseHandle(handle);
  return target;
}

#else

namespace {

// Symbolic links followed at most this many times, as the system itself does.
constexpr int maxLinks = 40;

// The folder part of a path with its final "/", or empty.
std::string folderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

OutputTarget outputTargetOf(const std::string& utf8Name) {
  OutputTarget target{OutputKind::Missing, utf8Name};
  for (int link = 0; link <= maxLinks; ++link) {
    struct stat status {};
    if (lstat(target.path.c_str(), &status) != 0) {
      // A name whose folder is missing or not a folder: the open gives the words for it.
      if (errno != ENOENT) target.kind = OutputKind::Direct;
      return target;
    }
    if (!S_ISLNK(status.st_mode)) {
      if (S_ISREG(status.st_mode)) target.kind = OutputKind::RegularFile;
      else if (S_ISDIR(status.st_mode)) target.kind = OutputKind::Folder;
      else target.kind = OutputKind::Direct;
      return target;
    }
    std::vector<char> linked(static_cast<std::size_t>(status.st_size > 0 ? status.st_size : 255) + 2);
    const ssize_t length = readlink(target.path.c_str(), linked.data(), linked.size() - 1);
    if (length < 0 || static_cast<std::size_t>(length) >= linked.size() - 1) {
      target.kind = OutputKind::Direct;
      return target;
    }
    const std::string destination(linked.data(), static_cast<std::size_t>(length));
    target.path = destination.front() == '/' ? destination : folderOf(target.path) + destination;
  }
  // A loop of links: written directly, the open says so.
  target.kind = OutputKind::Direct;
  target.path = utf8Name;
  return target;
}

#endif

#ifdef _WIN32
void givePermissionsOf(const std::string&, int) {}
#else
void givePermissionsOf(const std::string& existing, int descriptor) {
  struct stat status {};
  if (stat(existing.c_str(), &status) == 0) fchmod(descriptor, status.st_mode & 07777);
}
#endif

std::string absolutePlace(const std::string& utf8Name) {
  std::error_code error;
  const std::filesystem::path place = 
      std::filesystem::weakly_canonical(std::filesystem::absolute(pathFromUtf8(utf8Name), error), error);
  return error ? utf8Name : utf8FromPath(place);
}

}  // namespace platform
