// The testing hook of the record layer that the fuzzing harnesses stand on: a run-end handler
// that takes the control back after a stop word or a fatal fault, and the reset of the unit
// table between two runs in one process.  (Without a handler every run ends its process; the
// whole-program cases show that.)
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "common/record_io/record_io.hpp"
#include "common/record_io/record_io_testing.hpp"
#include "tests/reliability/child_process.hpp"

namespace reliability {
namespace {

namespace fs = std::filesystem;

struct RunEnded {
  int status;
};

void throwRunEnded(int status) { throw RunEnded{status}; }

// Sends descriptor `fd` to a file for the lifetime of the object.
class Redirected {
 public:
  Redirected(int fd, const fs::path& file) : fd_(fd), saved_(::dup(fd)) {
    std::fflush(nullptr);
    const int target = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(target, fd_);
    ::close(target);
  }
  ~Redirected() {
    ::dup2(saved_, fd_);
    ::close(saved_);
  }

 private:
  int fd_;
  int saved_;
};

// One program run inside this process with the given arguments; returns the status it ended
// with, or -1 when the body returned.
template <typename Body>
int runInProcess(std::vector<std::string> args, Body body) {
  record_io::resetUnitTable();
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  record_io::setCommandLine(static_cast<int>(args.size()), argv.data());
  try {
    body();
  } catch (const RunEnded& ended) {
    return ended.status;
  }
  return -1;
}

TEST(RunEndHook, RunsEndInTheHandlerAndTheTableStartsAfresh) {
  ScratchFolder folder("run_end_hook");
  const fs::path start = fs::current_path();
  fs::current_path(folder.path());
  record_io::setRunEndHandler(&throwRunEnded);
  static const record_io::Layout line{"A,I4"};
  int stopped = -2, failed = -2, again = -2;
  {
    Redirected console(STDOUT_FILENO, folder / "console.txt");
    Redirected errors(STDERR_FILENO, folder / "errors.txt");
    stopped = runInProcess({"hook", "first.txt"}, [] {
      record_io::writeRecord(11, line, {"one", 1});
      record_io::writeMessage({" Hotovo"});
      record_io::stopRun("Fin");
    });
    failed = runInProcess({"hook", "kept.txt", "nodir/out.txt"}, [] {
      record_io::writeRecord(11, line, {"kept", 2});
      record_io::writeRecord(12, line, {"lost", 3});
      record_io::stopRun("Fin");
    });
    // The argument counter is back at 1 and unit 11 is unbound again: it takes "second.txt".
    again = runInProcess({"hook", "second.txt"}, [] {
      record_io::writeRecord(11, line, {"two", 4});
      record_io::stopRun("OK");
    });
  }
  record_io::setRunEndHandler(nullptr);
  record_io::resetUnitTable();
  fs::current_path(start);

  EXPECT_EQ(stopped, 0);
  EXPECT_EQ(failed, 1);
  EXPECT_EQ(again, 0);
  EXPECT_EQ(readFile(folder / "first.txt"), "one   1\r\n");
  // A failed run replaces nothing: what it wrote before the fault is not put in place.
  EXPECT_FALSE(fs::exists(folder / "kept.txt"));
  EXPECT_FALSE(fs::exists(folder / "nodir"));
  EXPECT_EQ(readFile(folder / "second.txt"), "two   4\r\n");
  EXPECT_EQ(readFile(folder / "console.txt"), " Hotovo\nFin\nOK\n");
  EXPECT_EQ(readFile(folder / "errors.txt"),
            "hook: cannot open unit 12 (file \"nodir/out.txt\") for writing: No such file or directory\n");
}

}  // namespace
}  // namespace reliability
