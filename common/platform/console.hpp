// The standard streams as text in UTF-8, also in a Windows console: there what is typed arrives in
// the console's code page (852 in a Czech locale, 1250, 437, ...) and what is shown is read in it,
// so a console is read and written as wide characters and the programs see and give UTF-8.
// Everywhere else, and on Windows for a pipe or a file, the bytes pass as they are.
#pragma once

#include <cstddef>
#include <string_view>

namespace platform {

// Input from a descriptor; a Windows console is read with ReadConsoleW.
class ConsoleInput {
 public:
  void attach(int fd);
  // As read(2): the bytes read, 0 at the end of the input, -1 with errno set.  In a Windows
  // console a line that starts with Ctrl+Z ends the input.
  long read(char* buffer, std::size_t size);

 private:
  int fd_ = -1;
#ifdef _WIN32
  void* console_ = nullptr;
  wchar_t wide_[1024];
  char pending_[4 * 1024];
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  bool ended_ = false;
#endif
};

// Output to a descriptor; a Windows console is written with WriteConsoleW.
class ConsoleOutput {
 public:
  void attach(int fd);
  // As write(2): the bytes taken, or -1 with errno set.
  long write(const char* data, std::size_t size);

 private:
  int fd_ = -1;
#ifdef _WIN32
  long writeConsole(const char* data, std::size_t size);
  void* console_ = nullptr;
  char carry_[4];  // the start of a UTF-8 sequence cut by the end of a write
  std::size_t carryLength_ = 0;
#endif
};

// A file name as typed: on Windows, where a file name cannot hold a double quote, a name within
// double quotes (what dragging a file into the console window gives when its path holds a blank)
// without them; elsewhere the name as it is.
std::string_view withoutQuotes(std::string_view typedName);

// On Windows, a program started by a double-click has a console window of its own, which closes
// with the program: then the line "Press Enter to close this window." is shown and the program
// waits for Enter, so that its messages can be read.  Started from a command prompt, a script,
// or elsewhere, nothing happens.
void holdOwnConsoleWindow();

// The rule holdOwnConsoleWindow goes by: the program is the only one in its console (from cmd,
// PowerShell, a batch file or a terminal there are at least two), and, under Wine, the console
// is a window shown on the screen: Wine run in a Linux terminal gives a program a console of its
// own without a visible window, and that terminal stays open.
bool startedInOwnWindow(unsigned long consoleProcesses, bool windowShown, bool underWine);

// Whether the standard error stream is a terminal that a person watches: progress lines go
// there only then (or when asked for), so that files, tests and pipes see nothing new.  The
// page's console is not one: the page asks for progress lines itself.
bool standardErrorIsTerminal();

}  // namespace platform
