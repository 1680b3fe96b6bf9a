// How much memory a program may still take before the system runs short: what a run that needs
// much checks before it starts, so that it can refuse at once instead of failing (or being
// ended) after minutes of work.
#pragma once

#include <cstdint>
#include <optional>

namespace platform {

// Bytes of memory free for this process, or none when the system does not tell.
//   Linux: MemAvailable of /proc/meminfo (free memory and the caches the kernel can give up),
//          else the free physical pages; less when the process's control group (a container)
//          allows less.
//   Windows: the available physical memory (GlobalMemoryStatusEx).
//   The page: what the WebAssembly heap may still grow by.
std::optional<std::uint64_t> freeMemoryBytes();

}  // namespace platform
