// Several parts of one program (the record layer's units, the companions' replaced files) each
// add their clean-up to the one interrupt handler: a signal runs all of them.
#include "common/platform/interrupt.hpp"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace platform {
namespace {

namespace fs = std::filesystem;

fs::path firstFile, secondFile;
void removeFirst() { removeAtInterrupt(-1, firstFile.c_str()); }
void removeSecond() { removeAtInterrupt(-1, secondFile.c_str()); }

TEST(CallOnInterrupt, EveryCleanUpAddedRunsAtTheSignal) {
  const fs::path folder =
      fs::temp_directory_path() / ("meteor_interrupt_" + std::to_string(::getpid()));
  fs::create_directories(folder);
  firstFile = folder / "units.tmp-1";
  secondFile = folder / "charts.tmp-2";
  std::ofstream(firstFile) << "x";
  std::ofstream(secondFile) << "x";
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    callOnInterrupt(removeFirst);
    callOnInterrupt(removeSecond);
    callOnInterrupt(removeFirst);  // once is enough
    ::raise(SIGTERM);
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGTERM);
  EXPECT_FALSE(fs::exists(firstFile));
  EXPECT_FALSE(fs::exists(secondFile));
  fs::remove_all(folder);
}

}  // namespace
}  // namespace platform
#endif
