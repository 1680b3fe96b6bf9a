// The memory free for the process: told on every system the programs run on, and no more than
// the machine has.
#include "common/platform/free_memory.hpp"

#include <gtest/gtest.h>

#include <cstdint>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace platform {
namespace {

std::uint64_t physicalMemory() {
#ifdef _WIN32
  MEMORYSTATUSEX status;
  status.dwLength = sizeof(status);
  GlobalMemoryStatusEx(&status);
  return status.ullTotalPhys;
#else
  return static_cast<std::uint64_t>(::sysconf(_SC_PHYS_PAGES)) *
         static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
#endif
}

TEST(FreeMemory, ToldAndWithinThePhysicalMemory) {
  const std::optional<std::uint64_t> free = freeMemoryBytes();
  ASSERT_TRUE(free.has_value());
  EXPECT_GT(*free, 16u << 20) << "a machine that runs the tests has some memory free";
  EXPECT_LE(*free, physicalMemory());
}

}  // namespace
}  // namespace platform
