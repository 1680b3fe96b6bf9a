/*
 * Runs a program as a child process in a chosen working directory and collects its exit status,
 * console output, error output and peak memory. A setup describes the run; runChild writes the
 * typed input to a file, forks, and lets startChild redirect the standard streams and replace
 * itself with the program, while the parent polls for its end. The streams go through files, so a
 * child with much output cannot block on a full pipe. The remaining helpers prepare folders and
 * input data beforehand.
 */
#include "tests/reliability/child_process.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <thread>
#include <utility>

namespace reliability {

namespace fs = std::filesystem;

// The build fixes these paths. They have to be absolute, since the child changes its directory
// before it starts the program.
const char* showeridPath() { return SHOWERID_BINARY; }
const char* magdistPath() { return MAGDIST_BINARY; }
const char* showerchartPath() { return SHOWERCHART_BINARY; }

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

ScratchFolder::ScratchFolder(const std::string& name) {
  // The process number keeps test programs running side by side apart. Within one process the name
  // must be unique, because the next line deletes a folder that already has it.
  path_ = fs::temp_directory_path() / ("meteor_reliability_" + std::to_string(::getpid()) + "_" + name);
  fs::remove_all(path_);
  fs::create_directories(path_);
}

ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  // The form with an error code does not throw on a failed removal, which in a destructor would
  // end the test program.
  fs::remove_all(path_, ignored);
}

void copyCatalogue(const fs::path& folder) {
  const fs::path fixtures = fs::path(METEOR_SOURCE_DIR) / "tests/programs/fixtures/catalogue";
  for (const char* name : {"roje.tab", "roje.kor"})
    fs::copy_file(fixtures / name, folder / name, fs::copy_options::overwrite_existing);
}

ChildSetup commandIn(const fs::path& directory, const std::string& program,
                     std::vector<std::string> args) {
  ChildSetup setup;
  setup.program = program;
  setup.args = std::move(args);
  setup.directory = directory;
  return setup;
}

namespace {

// In the child: set up the descriptors and limits, then start the program.
[[noreturn]] void startChild(const ChildSetup& setup, const std::string& consolePath,
                             const std::string& stdoutPath, const std::string& stderrPath) {
  // Failures before the start leave through _exit with 126, so the child does not run the exit
  // handlers and destructors copied from the test process.
  if (::chdir(setup.directory.c_str()) != 0) ::_exit(126);
  const int out = setup.consoleTarget.empty()
                      ? ::open(stdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644)
                      : ::open(setup.consoleTarget.c_str(), O_WRONLY);
  const int err = ::open(stderrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (out < 0 || err < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0) ::_exit(126);
  // Descriptor 0 is closed only after the output files were opened; otherwise one of them would be
  // given the number 0 and then be closed here.
  if (setup.console == ConsoleInput::Closed) {
    ::close(0);
  } else {
    const int in = ::open(consolePath.c_str(), O_RDONLY);
    if (in < 0 || ::dup2(in, 0) < 0) ::_exit(126);
    ::close(in);
  }
  ::close(out);
  ::close(err);
  // A negative limit means none. The ignored signal and the limit both survive execv, and the
  // limit also covers the files that receive stdout and stderr.
  if (setup.fileSizeLimit >= 0) {
    // A write beyond the limit then fails with EFBIG instead of ending the process.
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{static_cast<rlim_t>(setup.fileSizeLimit), static_cast<rlim_t>(setup.fileSizeLimit)};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(126);
  }
  std::vector<char*> argv{const_cast<char*>(setup.program.c_str())};
  for (const std::string& arg : setup.args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  ::execv(setup.program.c_str(), argv.data());
  ::_exit(127);
}

}  // namespace

ChildRun runChild(const ChildSetup& setup) {
  // The run's own files lie beside its working directory, not in it.
  const fs::path own = setup.directory.parent_path() / (setup.directory.filename().string() + ".run");
  fs::create_directories(own);
  const std::string consolePath = (own / "console_in").string();
  const std::string stdoutPath = (own / "stdout").string();
  const std::string stderrPath = (own / "stderr").string();
  writeFile(consolePath, setup.consoleText);

  const pid_t child = ::fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) startChild(setup, consolePath, stdoutPath, stderrPath);

  int status = 0;
  rusage usage{};
  // A child still running after five minutes is killed, and its status then becomes 128 plus 9,
  // 137. The steady clock keeps a change of the system time from shifting the deadline.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(5);
  while (true) {
    // wait4 is used because it reports the resource usage of this one child; the usage query for
    // children would mix in earlier runs.
    const pid_t done = ::wait4(child, &status, WNOHANG, &usage);
    if (done == child) break;
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(child, SIGKILL);
      ::wait4(child, &status, 0, &usage);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ChildRun run;
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  run.console = setup.consoleTarget.empty() ? readFile(stdoutPath) : std::string();
  run.errors = readFile(stderrPath);
  // Linux gives ru_maxrss in kilobytes, so no conversion is needed.
  run.peakKilobytes = usage.ru_maxrss;
  // The stream files can go only now that their contents have been copied into the result.
  fs::remove_all(own);
  return run;
}

}  // namespace reliability
