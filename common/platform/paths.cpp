#include "common/platform/paths.hpp"

namespace platform {

// A narrow string would be read in the ANSI code page on Windows; as char8_t it is UTF-8 on
// every system.
std::filesystem::path pathFromUtf8(std::string_view utf8Path) {
  return std::filesystem::path(std::u8string(utf8Path.begin(), utf8Path.end()));
}

std::string utf8FromPath(const std::filesystem::path& path) {
#ifdef _WIN32
  const std::u8string text = path.generic_u8string();
  return std::string(text.begin(), text.end());
#else
  return path.string();
#endif
}

}  // namespace platform
