// What every fuzzing harness needs to run a program body many times in one process.
//
// The record layer ends a run through its run-end handler; the harness turns that into an
// exception and takes the control back, resets the unit table and runs the next input.  Each
// harness works in a scratch folder of its own (its current directory), with the console output
// going to /dev/null and the console input empty.  Since it changes its directory before the
// corpus is read, corpus folders and the artifact prefix are given to it as absolute paths
// (run_fuzzers.sh does so).
#pragma once

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "common/record_io/record_io.hpp"
#include "common/record_io/record_io_testing.hpp"

namespace fuzz {

// Thrown by the run-end handler: the status the process would have ended with.
struct RunEnded {
  int status;
};

inline void throwRunEnded(int status) { throw RunEnded{status}; }

// A harness invariant broken: said on the standard error stream, then abort, which libFuzzer
// reports as a crash with the input that caused it.
[[noreturn]] inline void harnessFault(const char* what) {
  std::fprintf(stderr, "fuzz harness: %s\n", what);
  std::abort();
}

inline void pointDescriptorAt(int descriptor, const char* path, int flags) {
  const int fd = ::open(path, flags, 0644);
  if (fd < 0 || ::dup2(fd, descriptor) < 0) harnessFault("cannot redirect a standard stream");
  ::close(fd);
}

// The scratch folder, made once and removed when the process ends.
inline const std::filesystem::path& scratchFolder() {
  static const std::filesystem::path folder = [] {
    char name[] = "/tmp/meteor-fuzz-XXXXXX";
    if (::mkdtemp(name) == nullptr) harnessFault("cannot make the scratch folder");
    std::atexit([] { std::filesystem::remove_all(scratchFolder()); });
    return std::filesystem::path(name);
  }();
  return folder;
}

// Enters the scratch folder, silences the console and installs the run-end handler.
inline void setUpHarness() {
  std::filesystem::current_path(scratchFolder());
  pointDescriptorAt(STDIN_FILENO, "/dev/null", O_RDONLY);
  pointDescriptorAt(STDOUT_FILENO, "/dev/null", O_WRONLY);
  record_io::setRunEndHandler(&throwRunEnded);
}

inline void writeFile(const char* name, std::string_view bytes) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) harnessFault("cannot write an input file");
}

inline std::string readFile(const char* name) {
  std::ifstream in(name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// An output file is either absent or a whole number of records: empty or ending in CR LF.
inline void expectCompleteRecords(const char* name) {
  if (!std::filesystem::exists(name)) return;
  const std::string bytes = readFile(name);
  if (!bytes.empty() && !bytes.ends_with("\r\n")) harnessFault("an output file ends inside a record");
}

// Runs `body` as one program run with the given command line (argument 0 included) and returns
// the exit status the process would have had.  The body must end through the record layer.
template <typename Body>
int runProgram(std::vector<std::string> commandLine, Body body) {
  record_io::resetUnitTable();
  for (const char* output : {"result.txt", "errors.txt", "tables.txt"}) std::remove(output);
  std::vector<char*> argv;
  for (std::string& argument : commandLine) argv.push_back(argument.data());
  argv.push_back(nullptr);
  record_io::setCommandLine(static_cast<int>(commandLine.size()), argv.data());
  try {
    body();
  } catch (const RunEnded& ended) {
    record_io::resetUnitTable();
    return ended.status;
  }
  harnessFault("the program body returned without a stop word");
}

inline std::string_view asText(const std::uint8_t* data, std::size_t size) {
  return std::string_view(reinterpret_cast<const char*>(data), size);
}

}  // namespace fuzz
