// What a program is given at its start: its arguments as UTF-8 and its name for messages.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The command-line arguments in UTF-8.  On Windows they are taken from the wide command line,
// so that a file named with letters beyond the ANSI code page ("Horáček říjen 2024.txt") reaches
// the program intact, and the console is set to show UTF-8; elsewhere they are argv as given.
// The object must live as long as its values are used.
class Utf8Arguments {
 public:
  Utf8Arguments(int argc, char** argv);
  Utf8Arguments(const Utf8Arguments&) = delete;
  Utf8Arguments& operator=(const Utf8Arguments&) = delete;

  int count() const { return static_cast<int>(texts_.size()); }
  char** values() { return pointers_.data(); }  // argv-like, ending with a null pointer

 private:
  std::vector<std::string> texts_;
  std::vector<char*> pointers_;
};

// The program's name as messages give it: what follows the last "/" (on Windows also "\"), on
// Windows without ".exe".
std::string_view programName(std::string_view invokedAs);

}  // namespace platform
