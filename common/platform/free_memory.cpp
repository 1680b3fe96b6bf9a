/*
 * Estimates how many more bytes the process can take, with one version of the entry point compiled
 * per platform. The Windows and WebAssembly versions ask the system directly. The remaining one
 * takes a system-wide figure from /proc/meminfo, falls back on sysconf, then lowers the result to
 * what the control group leaves. Its helpers answer with an empty optional when a source cannot be
 * read, so a missing source drops out of the estimate instead of counting as zero.
 */
#include "common/platform/free_memory.hpp"

#include <algorithm>

#if defined(_WIN32)
#include <windows.h>
#elif defined(__EMSCRIPTEN__)
#include <emscripten/heap.h>
#else
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#endif

namespace platform {

#if defined(_WIN32)

std::optional<std::uint64_t> freeMemoryBytes() {
  MEMORYSTATUSEX status;
  // GlobalMemoryStatusEx checks this size and fails unless it is set beforehand.
  status.dwLength = sizeof(status);
  if (!GlobalMemoryStatusEx(&status)) return std::nullopt;
  return static_cast<std::uint64_t>(status.ullAvailPhys);
}

#elif defined(__EMSCRIPTEN__)

std::optional<std::uint64_t> freeMemoryBytes() {
  const std::uint64_t most = emscripten_get_heap_max();
  const std::uint64_t now = emscripten_get_heap_size();
  return most > now ? most - now : 0;
}

#else

namespace {

// The first number of a small text file, or none ("max" of a control group without a limit).
std::optional<std::uint64_t> numberInFile(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "r");
  if (file == nullptr) return std::nullopt;
  unsigned long long value = 0;
  const bool read = std::fscanf(file, "%llu", &value) == 1;
  std::fclose(file);
  // A limit of "max" matches no digits and ends here, so controlGroupRoom reports none and the
  // system-wide figure stands.
  if (!read) return std::nullopt;
  return static_cast<std::uint64_t>(value);
}

// "MemAvailable:   21164316 kB" of /proc/meminfo, in bytes.
std::optional<std::uint64_t> availableInMeminfo() {
  std::FILE* file = std::fopen("/proc/meminfo", "r");
  if (file == nullptr) return std::nullopt;
  char line[256];
  std::optional<std::uint64_t> bytes;
  while (std::fgets(line, sizeof line, file) != nullptr) {
    unsigned long long kilobytes = 0;
    if (std::sscanf(line, "MemAvailable: %llu kB", &kilobytes) == 1) {
      bytes = static_cast<std::uint64_t>(kilobytes) * 1024;
      break;
    }
  }
  std::fclose(file);
  return bytes;
}

// The folder of this process's control group (version 2: the line "0::/path" of
// /proc/self/cgroup), or none.
std::optional<std::string> controlGroupFolder() {
  std::FILE* file = std::fopen("/proc/self/cgroup", "r");
  if (file == nullptr) return std::nullopt;
  char line[4096];
  std::optional<std::string> folder;
  while (std::fgets(line, sizeof line, file) != nullptr) {
    if (std::strncmp(line, "0::", 3) != 0) continue;
    std::string path = line + 3;
    while (!path.empty() && (path.back() == '\n' || path.back() == '\r')) path.pop_back();
    // The root group "/" adds nothing, while "0::/a/b" gives "/sys/fs/cgroup/a/b"; the caller
    // appends file names with their own leading slash.
    folder = "/sys/fs/cgroup" + (path == "/" ? std::string() : path);
    break;
  }
  std::fclose(file);
  return folder;
}

// What the control group still allows: its limit less what it uses.
std::optional<std::uint64_t> controlGroupRoom() {
  const std::optional<std::string> folder = controlGroupFolder();
  if (!folder) return std::nullopt;
  const std::optional<std::uint64_t> limit = numberInFile(*folder + "/memory.max");
  const std::optional<std::uint64_t> used = numberInFile(*folder + "/memory.current");
  if (!limit || !used) return std::nullopt;
  // Both are unsigned: with 100 allowed and 120 used, a plain subtraction would wrap to a huge
  // number, so the answer is 0.
  return *limit > *used ? *limit - *used : 0;
}

}  // namespace

std::optional<std::uint64_t> freeMemoryBytes() {
  std::optional<std::uint64_t> free = availableInMeminfo();
  if (!free) {
    const long pages = ::sysconf(_SC_AVPHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    if (pages > 0 && pageSize > 0)
      free = static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize);
  }
  // The tighter bound wins: 8 GiB available, with a 2 GiB limit and 1.5 GiB used, gives 0.5 GiB.
  if (const std::optional<std::uint64_t> room = controlGroupRoom())
    free = free ? std::min(*free, *room) : *room;
  return free;
}

#endif

}  // namespace platform
