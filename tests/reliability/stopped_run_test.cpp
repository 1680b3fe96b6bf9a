// showerchart stopped while it writes: by Ctrl-C (SIGINT), kill (SIGTERM) or a closed terminal
// (SIGHUP).  The run ends as the signal ends it, leaves none of its temporary files, and the
// files of the earlier run stand as they were.  The report comes through a FIFO, so that the
// run is held in the middle of its report, with its temporary files open, until it is stopped.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <thread>

#include "tests/reliability/child_process.hpp"

namespace reliability {
namespace {

namespace fs = std::filesystem;

std::map<std::string, std::string> filesIn(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(folder))
    files[entry.path().filename().string()] = readFile(entry.path());
  return files;
}

bool holdsTemporary(const fs::path& folder) {
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().filename().string().find(".tmp-") != std::string::npos) return true;
  return false;
}

void expectStoppedRunLeavesTheEarlierOne(int signal) {
  ScratchFolder scratch("stopped_run_" + std::to_string(signal));
  copyCatalogue(scratch.path());
  const fs::path charts = scratch / "charts";
  fs::create_directories(charts);
  writeFile(charts / "index.html", "the page of the earlier run");
  writeFile(charts / "associations.csv", "night\n1\n");
  writeFile(charts / "night-001.svg", "<svg>earlier</svg>");
  writeFile(charts / "showerchart-files.txt", "associations.csv\nnight-001.svg\nindex.html\n");
  const auto earlier = filesIn(charts);
  const fs::path fifo = scratch / "report.txt";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Read and write: the FIFO stays open for the child's every open, and never blocks here.
  const int feed = ::open(fifo.c_str(), O_RDWR);
  ASSERT_GE(feed, 0);
  const std::string firstNight =
      "====================\r\n1995 08 12 13 Ondrejov\r\nOndrejov N495430 E144700\r\n"
      "--------------------\r\n   1 214210 2.0D    14.45 43.77  4.42 34.61\r\n";
  ASSERT_EQ(::write(feed, firstNight.data(), firstNight.size()),
            static_cast<ssize_t>(firstNight.size()));

  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(feed);
    if (::chdir(scratch.path().c_str()) != 0) ::_exit(127);
    const int quiet = ::open("/dev/null", O_WRONLY);
    ::dup2(quiet, STDOUT_FILENO);
    ::dup2(quiet, STDERR_FILENO);
    ::execl(showerchartPath(), showerchartPath(), "report.txt", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  // The run waits for the rest of its report, its temporary files open.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!holdsTemporary(charts) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_TRUE(holdsTemporary(charts)) << "the run never began to write";
  ::kill(child, signal);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ::close(feed);
  ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
  EXPECT_EQ(WTERMSIG(status), signal);
  EXPECT_EQ(filesIn(charts), earlier);
}

TEST(StoppedRun, CtrlCLeavesNoTemporaryFileAndTheEarlierRun) {
  expectStoppedRunLeavesTheEarlierOne(SIGINT);
}

TEST(StoppedRun, SigtermLeavesNoTemporaryFileAndTheEarlierRun) {
  expectStoppedRunLeavesTheEarlierOne(SIGTERM);
}

TEST(StoppedRun, ClosedTerminalLeavesNoTemporaryFileAndTheEarlierRun) {
  expectStoppedRunLeavesTheEarlierOne(SIGHUP);
}

}  // namespace
}  // namespace reliability
