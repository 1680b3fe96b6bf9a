#include "common/platform/program.hpp"

#include <iostream>
#include <streambuf>

#include "common/platform/console.hpp"

#ifdef _WIN32
#include <windows.h>
// shellapi.h after windows.h: CommandLineToArgvW
#include <shellapi.h>

#include "common/platform/wide_text.hpp"
#endif

namespace platform {

namespace {

// A stream buffer that hands what a stream writes to a ConsoleOutput.
class ConsoleBuffer final : public std::streambuf {
 public:
  explicit ConsoleBuffer(int fd) { output_.attach(fd); setp(buffer_, buffer_ + sizeof buffer_); }
  ~ConsoleBuffer() override { sync(); }

 protected:
  int_type overflow(int_type c) override {
    if (sync() != 0) return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      *pptr() = traits_type::to_char_type(c);
      pbump(1);
    }
    return traits_type::not_eof(c);
  }
  int sync() override {
    const std::size_t length = static_cast<std::size_t>(pptr() - pbase());
    setp(buffer_, buffer_ + sizeof buffer_);
    if (length == 0) return 0;
    return output_.write(buffer_, length) < 0 ? -1 : 0;
  }

 private:
  ConsoleOutput output_;
  char buffer_[4096];
};

}  // namespace

// std::cout and std::cerr on consoles of their own while the object lives.
struct Utf8Arguments::ConsoleStreams {
  ConsoleBuffer out{1};
  ConsoleBuffer errors{2};
  std::streambuf* previousOut = nullptr;
  std::streambuf* previousErrors = nullptr;
};

Utf8Arguments::Utf8Arguments(int argc, char** argv) {
#ifdef _WIN32
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide != nullptr) {
    for (int i = 0; i < count; ++i) texts_.push_back(utf8FromWide(wide[i]));
    LocalFree(wide);
  } else {
    // Without the wide command line, the narrow one is the best there is.
    for (int i = 0; i < argc; ++i) texts_.emplace_back(argv[i] != nullptr ? argv[i] : "");
  }
  // What the programs show is UTF-8; a console shows it as such only when told so.
  DWORD mode = 0;
  const bool outConsole = GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) != 0;
  const bool errorConsole = GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
  if (outConsole) SetConsoleOutputCP(CP_UTF8);
  // The C++ streams: their UTF-8 is shown as letters in a console whatever its code page.
  if (outConsole || errorConsole) {
    console_ = std::make_unique<ConsoleStreams>();
    if (outConsole) console_->previousOut = std::cout.rdbuf(&console_->out);
    if (errorConsole) console_->previousErrors = std::cerr.rdbuf(&console_->errors);
  }
#else
  for (int i = 0; i < argc; ++i) texts_.emplace_back(argv[i] != nullptr ? argv[i] : "");
#endif
  for (std::string& text : texts_) pointers_.push_back(text.data());
  pointers_.push_back(nullptr);
}

Utf8Arguments::~Utf8Arguments() {
  if (console_) {
    std::cout.flush();
    std::cerr.flush();
    if (console_->previousOut != nullptr) std::cout.rdbuf(console_->previousOut);
    if (console_->previousErrors != nullptr) std::cerr.rdbuf(console_->previousErrors);
  }
  holdOwnConsoleWindow();
}

std::string_view programName(std::string_view invokedAs) {
#ifdef _WIN32
  const std::size_t separator = invokedAs.find_last_of("/\\");
  if (separator != std::string_view::npos) invokedAs.remove_prefix(separator + 1);
  if (invokedAs.size() > 4) {
    const std::string_view ending = invokedAs.substr(invokedAs.size() - 4);
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (ending[0] == '.' && lower(ending[1]) == 'e' && lower(ending[2]) == 'x' &&
        lower(ending[3]) == 'e')
      invokedAs.remove_suffix(4);
  }
  return invokedAs;
#else
  const std::size_t slash = invokedAs.rfind('/');
  return slash == std::string_view::npos ? invokedAs : invokedAs.substr(slash + 1);
#endif
}

}  // namespace platform
