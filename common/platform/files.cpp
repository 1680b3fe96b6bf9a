// The one place where opening, creating, renaming and removing files differ between the systems.
#include "common/platform/files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <vector>

#ifdef _WIN32
#include <io.h>
#include <windows.h>

#include <random>

#include "common/platform/wide_text.hpp"
#endif

namespace platform {

#ifdef _WIN32

namespace {

int openFlags(FileAccess access) {
  switch (access) {
    case FileAccess::Read: return _O_RDONLY;
    case FileAccess::ReadCreatingMissing: return _O_RDONLY | _O_CREAT;
    case FileAccess::WriteEmptied: return _O_WRONLY | _O_CREAT | _O_TRUNC;
    case FileAccess::WriteStream: return _O_WRONLY | _O_APPEND;
  }
  return _O_RDONLY;
}

bool namesFolder(const std::wstring& name) {
  const DWORD attributes = GetFileAttributesW(name.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// A name whose folder part runs through a file: Windows says the path is not found, Linux that
// a part is not a folder, which tells the user more.
bool runsThroughFile(const std::wstring& name) {
  for (std::size_t at = name.find_first_of(L"/\\"); at != std::wstring::npos;
       at = name.find_first_of(L"/\\", at + 1)) {
    if (at == 0 || name[at - 1] == L':') continue;
    const DWORD attributes = GetFileAttributesW(name.substr(0, at).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return false;
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) return true;
  }
  return false;
}

// errno after a failed _wopen, made what Linux would say: a folder opened as a file is EISDIR, a
// path through a file ENOTDIR.
void clarifyOpenFault(const std::wstring& name) {
  if (errno == EACCES && namesFolder(name)) errno = EISDIR;
  else if (errno == ENOENT && runsThroughFile(name)) errno = ENOTDIR;
}

// With the console closed at the start, a new file could take descriptor 0, 1 or 2; it is moved
// to the first free descriptor above them.
int aboveConsole(int fd) {
  std::vector<int> low;
  while (fd >= 0 && fd <= 2) {
    low.push_back(fd);
    fd = _dup(fd);
  }
  const int saved = errno;
  for (const int held : low) _close(held);
  errno = saved;
  return fd;
}

int errnoOfSystemError(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME: return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return EACCES;
    case ERROR_ALREADY_EXISTS:
    case ERROR_FILE_EXISTS: return EEXIST;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return ENOSPC;
    case ERROR_NOT_SAME_DEVICE: return EXDEV;
    default: return EIO;
  }
}

}  // namespace

int openFile(const char* utf8Name, FileAccess access) {
  const std::wstring name = wideFromUtf8(utf8Name);
  const int fd = _wopen(name.c_str(), openFlags(access) | _O_BINARY | _O_NOINHERIT,
                        _S_IREAD | _S_IWRITE);
  if (fd < 0) {
    clarifyOpenFault(name);
    return -1;
  }
  return aboveConsole(fd);
}

int createUniqueFile(const std::string& prefix, std::string& name) {
  static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::random_device source;
  std::uniform_int_distribution<std::size_t> pick(0, sizeof letters - 2);
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = prefix;
    for (int i = 0; i < 6; ++i) name += letters[pick(source)];
    const std::wstring wide = wideFromUtf8(name);
    const int fd = _wopen(wide.c_str(), _O_RDWR | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                          _S_IREAD | _S_IWRITE);
    if (fd >= 0) return aboveConsole(fd);
    if (errno != EEXIST) {
      clarifyOpenFault(wide);
      break;
    }
  }
  name.clear();
  return -1;
}

bool replaceFile(const char* utf8From, const char* utf8To) {
  if (MoveFileExW(wideFromUtf8(utf8From).c_str(), wideFromUtf8(utf8To).c_str(),
                  MOVEFILE_REPLACE_EXISTING) != 0)
    return true;
  errno = errnoOfSystemError(GetLastError());
  return false;
}

bool removeFile(const char* utf8Name) { return _wremove(wideFromUtf8(utf8Name).c_str()) == 0; }

int copyDescriptor(int descriptor) { return aboveConsole(_dup(descriptor)); }

const char* findLastByte(const char* data, char byte, std::size_t count) {
  for (std::size_t at = count; at > 0; --at)
    if (data[at - 1] == byte) return data + at - 1;
  return nullptr;
}

#else  // Linux and the other POSIX systems

namespace {

int openFlags(FileAccess access) {
  switch (access) {
    case FileAccess::Read: return O_RDONLY;
    case FileAccess::ReadCreatingMissing: return O_RDONLY | O_CREAT;
    case FileAccess::WriteEmptied: return O_WRONLY | O_CREAT | O_TRUNC;
    case FileAccess::WriteStream: return O_WRONLY | O_APPEND;
  }
  return O_RDONLY;
}

}  // namespace

int openFile(const char* utf8Name, FileAccess access) {
  const int fd = ::open(utf8Name, openFlags(access) | O_CLOEXEC, 0644);
  if (fd < 0 || fd > STDERR_FILENO) return fd;
  // With the console closed at the start, a file must not become the console.
  const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
  const int saved = errno;
  ::close(fd);
  errno = saved;
  return moved;
}

int createUniqueFile(const std::string& prefix, std::string& name) {
  std::vector<char> pattern(prefix.begin(), prefix.end());
  for (int i = 0; i < 6; ++i) pattern.push_back('X');
  pattern.push_back('\0');
  const int fd = mkstemp(pattern.data());
  if (fd < 0) {
    name.clear();
    return -1;
  }
  name = pattern.data();
  // mkstemp makes the file private; it gets the usual permissions of a new file.  In the
  // browser's file system the umask stands at 0777 and would lock the program out of its own
  // output: there the file gets 0666 whole, nobody else shares that file system.
#ifdef __EMSCRIPTEN__
  fchmod(fd, 0666);
#else
  const mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, 0666 & ~mask);
#endif
  return fd;
}

bool replaceFile(const char* utf8From, const char* utf8To) {
  return std::rename(utf8From, utf8To) == 0;
}

bool removeFile(const char* utf8Name) { return std::remove(utf8Name) == 0; }

int copyDescriptor(int descriptor) { return ::fcntl(descriptor, F_DUPFD_CLOEXEC, STDERR_FILENO + 1); }

const char* findLastByte(const char* data, char byte, std::size_t count) {
  return static_cast<const char*>(::memrchr(data, byte, count));
}

#endif

bool isFolder(int descriptor) {
  struct stat status {};
  return fstat(descriptor, &status) == 0 && S_ISDIR(status.st_mode);
}

std::string makeFolders(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (!error && !std::filesystem::is_directory(folder, error))
    error = std::make_error_code(std::errc::not_a_directory);
  return error ? error.message() : std::string();
}

std::string makeFoldersNoting(const std::filesystem::path& folder,
                              std::vector<std::filesystem::path>& made) {
  std::filesystem::path reached;
  for (const std::filesystem::path& part : folder) {
    reached /= part;
    std::error_code error;
    if (std::filesystem::exists(reached, error) || error) continue;
    if (std::filesystem::create_directory(reached, error)) made.push_back(reached);
    if (error) break;  // makeFolders below names the cause
  }
  return makeFolders(folder);
}

void removeMadeFolders(const std::vector<std::filesystem::path>& made) {
  for (auto folder = made.rbegin(); folder != made.rend(); ++folder) {
    std::error_code error;
    if (std::filesystem::is_empty(*folder, error) && !error) std::filesystem::remove(*folder, error);
  }
}

std::string unreadableCause(const std::string& utf8Name) {
  const int descriptor = openFile(utf8Name.c_str(), FileAccess::Read);
  if (descriptor < 0) return std::strerror(errno);
  const bool folder = isFolder(descriptor);
  close(descriptor);
  return folder ? std::strerror(EISDIR) : std::string();
}

std::string readInBlocks(const std::string& utf8Name,
                         const std::function<bool(std::string_view block)>& consume) {
  const int descriptor = openFile(utf8Name.c_str(), FileAccess::Read);
  if (descriptor < 0) return std::strerror(errno);
  std::vector<char> block(1 << 16);
  std::string cause;
  for (;;) {
    const auto got = ::read(descriptor, block.data(), block.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      cause = std::strerror(errno);
      break;
    }
    if (got == 0 || !consume(std::string_view(block.data(), static_cast<std::size_t>(got)))) break;
  }
  ::close(descriptor);
  return cause;
}

std::string readWholeFile(const std::string& utf8Name, std::string& text) {
  text.clear();
  return readInBlocks(utf8Name, [&text](std::string_view block) {
    text.append(block);
    return true;
  });
}

}  // namespace platform
