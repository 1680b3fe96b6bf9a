/*
 * Asks the system for the pair of numbers that identifies a file, by name or by open descriptor,
 * in the same form so that the two can be compared. Nothing is cached. A failed query gives none,
 * so test the results before comparing them: two empty optionals also compare equal.
 */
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

std::optional<FileIdentity> identityOfHandle(HANDLE handle) {
  BY_HANDLE_FILE_INFORMATION information;
  if (handle == INVALID_HANDLE_VALUE || !GetFileInformationByHandle(handle, &information))
    return std::nullopt;
  // The cast comes before the shift because the high half is itself only 32 bits wide: high 1 and
  // low 2 give 0x100000002.
  return FileIdentity{information.dwVolumeSerialNumber,
                      (static_cast<std::uint64_t>(information.nFileIndexHigh) << 32) |
                          information.nFileIndexLow};
}

}  // namespace

std::optional<FileIdentity> fileIdentity(const std::string& utf8Name) {
  // No access asked for: the identity of a file another program holds open is still known.
  // Backup semantics let a folder be opened too.
  const HANDLE handle = CreateFileW(wideFromUtf8(utf8Name).c_str(), 0,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
  const std::optional<FileIdentity> identity = identityOfHandle(handle);
  // The handle was opened here and is closed here; the identity is plain numbers and outlives it.
  CloseHandle(handle);
  return identity;
}

std::optional<FileIdentity> fileIdentityOf(int descriptor) {
  if (descriptor < 0) return std::nullopt;
  // This handle belongs to the descriptor, so it is not closed here.
  return identityOfHandle(reinterpret_cast<HANDLE>(_get_osfhandle(descriptor)));
}

#else

std::optional<FileIdentity> fileIdentity(const std::string& utf8Name) {
  struct stat status;
  if (::stat(utf8Name.c_str(), &status) != 0) return std::nullopt;
  return FileIdentity{static_cast<std::uint64_t>(status.st_dev),
                      static_cast<std::uint64_t>(status.st_ino)};
}

std::optional<FileIdentity> fileIdentityOf(int descriptor) {
  struct stat status;
  // A negative or closed descriptor makes fstat fail, which gives none.
  if (::fstat(descriptor, &status) != 0) return std::nullopt;
  return FileIdentity{static_cast<std::uint64_t>(status.st_dev),
                      static_cast<std::uint64_t>(status.st_ino)};
}

#endif

}  // namespace platform
