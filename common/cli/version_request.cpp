/*
 * Decides whether a lone --version is a request or a file name, and prints the version line.
 */
#include "common/cli/version_request.hpp"

#include <filesystem>
#include <iostream>
#include <system_error>

#include "common/cli/tools_version.hpp"

namespace meteor_cli {

bool asksForVersionAlone(int count, char** values) {
  if (count != 2 || std::string_view(values[1]) != "--version") return false;
  std::error_code error;
  // With `error` passed, a failed lookup does not throw but counts as no such file.
  return !std::filesystem::exists(std::filesystem::path(values[1]), error);
}

int printVersion(std::string_view program) {
  std::cout << program << ' ' << toolsVersion << '\n';
  return 0;
}

}  // namespace meteor_cli
