/*
 * Passes bytes between the program and a descriptor, and on Windows converts between UTF-8 and
 * wide characters when the descriptor is a console. There attach decides which way is taken, so it
 * comes before read or write; a null console_ means plain bytes. Input keeps converted bytes that
 * the caller's buffer had no room for, and output keeps the start of a character cut between
 * writes.
 */
#include "common/platform/console.hpp"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#endif

namespace platform {

// Visibility counts only under Wine: one process without a visible window gives false there and
// true on Windows itself. A count of 0, which a failed query returns, gives false.
bool startedInOwnWindow(unsigned long consoleProcesses, bool windowShown, bool underWine) {
  return consoleProcesses == 1 && (windowShown || !underWine);
}

#ifdef _WIN32

namespace {

constexpr wchar_t endOfInputKey = 0x1A;  // Ctrl+Z

HANDLE consoleOf(int fd) {
  const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  DWORD mode = 0;
  // GetConsoleMode fails for files and pipes, which is what tells them from a console; the mode
  // itself is not used.
  if (handle == INVALID_HANDLE_VALUE || GetConsoleMode(handle, &mode) == 0) return nullptr;
  return handle;
}

bool continuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The length of data without a UTF-8 sequence that its end cuts short (at most three bytes,
// kept for the next write).
std::size_t completePrefix(const char* data, std::size_t size) {
  // Steps back over the trailing continuation bytes to the byte before them. For 61 E2 82 that is
  // E2, which needs three bytes and has two, so the result is 1 and two bytes wait.
  std::size_t start = size;
  int back = 0;
  while (start > 0 && back < 3 && continuationByte(data[start - 1])) {
    --start;
    ++back;
  }
  if (start == 0) return size;
  const unsigned char lead = static_cast<unsigned char>(data[start - 1]);
  const std::size_t need = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  return size - (start - 1) < need ? start - 1 : size;
}

}  // namespace

void ConsoleInput::attach(int fd) {
  fd_ = fd;
  console_ = consoleOf(fd);
  begin_ = end_ = 0;
  ended_ = false;
}

long ConsoleInput::read(char* buffer, std::size_t size) {
  if (console_ == nullptr) return _read(fd_, buffer, static_cast<unsigned>(size));
  // One console read can serve several calls: the console is asked again only once the converted
  // bytes are all handed out.
  if (begin_ == end_) {
    if (ended_) return 0;
    DWORD got = 0;
    if (ReadConsoleW(console_, wide_, static_cast<DWORD>(std::size(wide_)), &got, nullptr) == 0) {
      errno = EIO;
      return -1;
    }
    // Only the first unit is tested, so a Ctrl+Z later in the line is passed on. The end is
    // remembered until the next attach.
    if (got == 0 || wide_[0] == endOfInputKey) {
      ended_ = true;
      return 0;
    }
    // A UTF-16 unit gives at most three bytes of UTF-8, so 1024 units need at most 3072 of the
    // 4096 bytes.
    const int length = WideCharToMultiByte(CP_UTF8, 0, wide_, static_cast<int>(got), pending_,
                                           static_cast<int>(sizeof pending_), nullptr, nullptr);
    if (length <= 0) {
      errno = EIO;
      return -1;
    }
    begin_ = 0;
    end_ = static_cast<std::size_t>(length);
  }
  const std::size_t count = std::min(size, end_ - begin_);
  std::memcpy(buffer, pending_ + begin_, count);
  begin_ += count;
  return static_cast<long>(count);
}

void ConsoleOutput::attach(int fd) {
  fd_ = fd;
  console_ = consoleOf(fd);
  carryLength_ = 0;
}

long ConsoleOutput::write(const char* data, std::size_t size) {
  if (console_ == nullptr) return _write(fd_, data, static_cast<unsigned>(size));
  return writeConsole(data, size);
}

long ConsoleOutput::writeConsole(const char* data, std::size_t size) {
  constexpr std::size_t pieceBytes = 1024;
  char joined[pieceBytes];
  wchar_t wide[pieceBytes];
  std::size_t taken = 0;
  while (taken < size) {
    // The carried start of a sequence first, then as much of the data as one piece holds.
    std::memcpy(joined, carry_, carryLength_);
    const std::size_t more = std::min(pieceBytes - carryLength_, size - taken);
    std::memcpy(joined + carryLength_, data + taken, more);
    taken += more;
    const std::size_t available = carryLength_ + more;
    const std::size_t whole = completePrefix(joined, available);
    carryLength_ = available - whole;
    std::memcpy(carry_, joined + whole, carryLength_);
    // The bytes so far are only the start of one character: they are carried, yet count as taken
    // in the result.
    if (whole == 0) continue;
    const int length = MultiByteToWideChar(CP_UTF8, 0, joined, static_cast<int>(whole), wide,
                                           static_cast<int>(std::size(wide)));
    DWORD written = 0;
    if (length <= 0 ||
        WriteConsoleW(console_, wide, static_cast<DWORD>(length), &written, nullptr) == 0) {
      errno = EIO;
      return -1;
    }
  }
  return static_cast<long>(size);
}

std::string_view withoutQuotes(std::string_view typedName) {
  // The length test keeps a lone quote from counting as both ends; two quotes with nothing between
  // give an empty name.
  if (typedName.size() >= 2 && typedName.front() == '"' && typedName.back() == '"')
    typedName = typedName.substr(1, typedName.size() - 2);
  return typedName;
}

void holdOwnConsoleWindow() {
  static constexpr std::string_view line = "Press Enter to close this window.\n";
  DWORD processes[2];
  const DWORD count = GetConsoleProcessList(processes, 2);
  const HWND window = GetConsoleWindow();
  const bool underWine =
      GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
  if (!startedInOwnWindow(count, window != nullptr && IsWindowVisible(window) != 0, underWine))
    return;
  const HANDLE in = consoleOf(0);
  const HANDLE out = consoleOf(1);
  if (in == nullptr || out == nullptr) return;
  ConsoleOutput shown;
  shown.attach(1);
  shown.write(line.data(), line.size());
  // Drops keys pressed while the program ran, so that an earlier Enter does not end the wait at
  // once.
  FlushConsoleInputBuffer(in);
  wchar_t typed[64];
  DWORD got = 0;
  // A line longer than 64 units arrives in pieces, and the wait goes on until the piece that ends
  // in the newline.
  do {
    if (ReadConsoleW(in, typed, 64, &got, nullptr) == 0) return;
  } while (got > 0 && typed[got - 1] != L'\n');
}

#else

void ConsoleInput::attach(int fd) { fd_ = fd; }

long ConsoleInput::read(char* buffer, std::size_t size) { return ::read(fd_, buffer, size); }

void ConsoleOutput::attach(int fd) { fd_ = fd; }

long ConsoleOutput::write(const char* data, std::size_t size) {
  return ::write(fd_, data, size);
}

std::string_view withoutQuotes(std::string_view typedName) { return typedName; }

void holdOwnConsoleWindow() {
  static constexpr std::string_view line = "Press Enter to close this window.\n"; (void)line; }

#endif

bool standardErrorIsTerminal() {
#if defined(_WIN32)
  return _isatty(_fileno(stderr)) != 0;
#elif defined(__EMSCRIPTEN__)
  return false;
#else
  // isatty returns exactly 1 for a terminal, while _isatty above promises only a nonzero value,
  // hence the different comparisons.
  return isatty(STDERR_FILENO) == 1;
#endif
}

}  // namespace platform
