// What a program is given at its start: its arguments as UTF-8 and its name for messages.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The command-line arguments in UTF-8.  On Windows they are taken from the wide command line,
// so that a file named with letters beyond the ANSI code page ("Horáček říjen 2024.txt") reaches
// the program intact, and the console is set to show UTF-8; elsewhere they are argv as given.
// The object must live as long as its values are used.
//
// On Windows, std::cout and std::cerr show their UTF-8 as letters in a console (written as wide
// characters; a pipe or a file takes the bytes as they are), and a program started by a
// double-click waits for Enter when the object goes, at the end of main, so that its window
// stays open to be read (platform::holdOwnConsoleWindow).
class Utf8Arguments {
 public:
  Utf8Arguments(int argc, char** argv);
  ~Utf8Arguments();
  Utf8Arguments(const Utf8Arguments&) = delete;
  Utf8Arguments& operator=(const Utf8Arguments&) = delete;

  int count() const { return static_cast<int>(texts_.size()); }
  char** values() { return pointers_.data(); }  // argv-like, ending with a null pointer

 private:
  struct ConsoleStreams;

  std::vector<std::string> texts_;
  std::vector<char*> pointers_;
  std::unique_ptr<ConsoleStreams> console_;
};

// The program's name as messages give it: what follows the last "/" (on Windows also "\"), on
// Windows without ".exe".
std::string_view programName(std::string_view invokedAs);

}  // namespace platform
