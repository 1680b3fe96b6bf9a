// Runs showerid, magdist or showerchart as a real process, the way a user or a script does, and
// tells what it did: its console output, its standard error stream, its exit status and its peak
// memory.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace reliability {

#ifdef __has_feature
#if __has_feature(address_sanitizer)
#define RELIABILITY_UNDER_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) && !defined(RELIABILITY_UNDER_SANITIZER)
#define RELIABILITY_UNDER_SANITIZER 1
#endif

// True in a build under AddressSanitizer: memory figures mean nothing there and the programs
// run several times slower.
constexpr bool underSanitizer() {
#ifdef RELIABILITY_UNDER_SANITIZER
  return true;
#else
  return false;
#endif
}

const char* showeridPath();
const char* magdistPath();
const char* showerchartPath();

// How the console input of the child is given.
enum class ConsoleInput {
  FromFile,  // the file `consoleFile` (an empty console when that is empty)
  Closed,    // descriptor 0 closed: reading it fails
};

struct ChildSetup {
  std::string program;              // path of the binary
  std::vector<std::string> args;    // the command line after the program name
  std::filesystem::path directory;  // working directory
  ConsoleInput console = ConsoleInput::FromFile;
  std::string consoleText;          // typed at the console (ConsoleInput::FromFile)
  long fileSizeLimit = -1;          // bytes any file written may reach, -1 for no limit
  std::string consoleTarget;        // where the console output goes ("" for a file of its own)
};

struct ChildRun {
  int status = -1;         // exit status, 128 + signal number when killed
  std::string console;     // standard output
  std::string errors;      // standard error stream
  long peakKilobytes = 0;  // peak resident memory of the child
};

// The program with its command line in a folder; console input empty, no limits.
ChildSetup commandIn(const std::filesystem::path& directory, const std::string& program,
                     std::vector<std::string> args);

// Runs the child to its end (at most five minutes).
ChildRun runChild(const ChildSetup& setup);

std::string readFile(const std::filesystem::path& path);
void writeFile(const std::filesystem::path& path, const std::string& bytes);

// A fresh folder for one test, removed with everything in it when the object goes.
class ScratchFolder {
 public:
  explicit ScratchFolder(const std::string& name);
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

// Copies the real catalogue, "roje.tab" and "roje.kor", into a folder.
void copyCatalogue(const std::filesystem::path& folder);

}  // namespace reliability
