#include "common/platform/file_identity.hpp"

#include <sys/stat.h>

#ifdef _WIN32
#include <io.h>
#include <windows.h>

#include "common/platform/wide_text.hpp"
#endif

namespace platform {

#ifdef _WIN32

namespace {

FileIdentity identityOfHandle(HANDLE handle) {
  BY_HANDLE_FILE_INFORMATION information{};
  if (handle == INVALID_HANDLE_VALUE || GetFileInformationByHandle(handle, &information) == 0)
    return {};
  FileIdentity identity;
  identity.volume = information.dwVolumeSerialNumber;
  identity.index = (static_cast<std::uint64_t>(information.nFileIndexHigh) << 32) |
                   information.nFileIndexLow;
  identity.known = true;
  return identity;
}

}  // namespace

FileIdentity identityOf(int descriptor) {
  return identityOfHandle(reinterpret_cast<HANDLE>(_get_osfhandle(descriptor)));
}

FileIdentity identityOfName(const char* utf8Name) {
  // No access asked for: only the file's information is read, also of a file that is open.
  const HANDLE handle = CreateFileW(wideFromUtf8(utf8Name).c_str(), 0,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return {};
  const FileIdentity identity = identityOfHandle(handle);
  CloseHandle(handle);
  return identity;
}

#else

namespace {

FileIdentity identityOfStatus(const struct stat& status) {
  FileIdentity identity;
  identity.volume = static_cast<std::uint64_t>(status.st_dev);
  identity.index = static_cast<std::uint64_t>(status.st_ino);
  identity.known = true;
  return identity;
}

}  // namespace

FileIdentity identityOf(int descriptor) {
  struct stat status {};
  if (fstat(descriptor, &status) != 0) return {};
  return identityOfStatus(status);
}

FileIdentity identityOfName(const char* utf8Name) {
  struct stat status {};
  if (stat(utf8Name, &status) != 0) return {};
  return identityOfStatus(status);
}

#endif

}  // namespace platform
