#include "common/platform/program.hpp"

#ifdef _WIN32
#include <windows.h>
// shellapi.h after windows.h: CommandLineToArgvW
#include <shellapi.h>

#include "common/platform/wide_text.hpp"
#endif

namespace platform {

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
  if (GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) != 0) SetConsoleOutputCP(CP_UTF8);
#else
  for (int i = 0; i < argc; ++i) texts_.emplace_back(argv[i] != nullptr ? argv[i] : "");
#endif
  for (std::string& text : texts_) pointers_.push_back(text.data());
  pointers_.push_back(nullptr);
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
