// Runs a piece of showerid in a child process inside a fresh scratch directory.
//
// The record layer binds every unit once per process, so each scenario that reads or writes
// units runs in a child of its own: the child binds its units from the command line it is
// given, with the console input empty and the console output going to "console.txt" in its
// directory, and must end through a stop word, which completes every file.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "common/record_io/record_io.hpp"

namespace showerid::scratch {

inline std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

inline void writeFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A fresh directory under the system's temporary directory, named after the running test.
inline std::filesystem::path freshDirectory(const std::string& testName) {
  const std::string name = "showerid_report_" + std::to_string(::getpid()) + "_" + testName;
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / name;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

// Runs `body` in a child process in `dir` with the given command-line arguments; `body` must
// end with record_io::stopRun.  Returns the child's wait status.
inline int runInChild(const std::filesystem::path& dir, std::vector<std::string> arguments,
                      const std::function<void()>& body) {
  std::cout.flush();
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    std::filesystem::current_path(dir);
    if (std::freopen("/dev/null", "r", stdin) == nullptr) std::_Exit(90);
    if (std::freopen("console.txt", "w", stdout) == nullptr) std::_Exit(91);
    arguments.insert(arguments.begin(), "report_tests");
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    record_io::setCommandLine(static_cast<int>(arguments.size()), argv.data());
    body();
    std::_Exit(92);  // the body did not end through a stop word
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return status;
}

inline bool exitedWithZero(int status) { return WIFEXITED(status) && WEXITSTATUS(status) == 0; }

}  // namespace showerid::scratch
