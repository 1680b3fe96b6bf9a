/*
 * Resolves an output name to a comparable absolute path, and copies permission bits from a named
 * file to an open descriptor. The two functions share no state.
 */
#include "common/platform/output_place.hpp"

#include <sys/stat.h>

#include <filesystem>
#include <system_error>

#include "common/platform/paths.hpp"

namespace platform {

std::string absolutePlace(const std::string& utf8Name) {
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(pathFromUtf8(utf8Name), error);
  if (error) return utf8Name;
  const std::filesystem::path place = std::filesystem::weakly_canonical(absolute, error);
  // If resolving links fails, the unresolved absolute path is still returned.
  return error ? utf8FromPath(absolute) : utf8FromPath(place);
}

#ifdef _WIN32
void givePermissionsOf(const std::string&, int) {}
#else
void givePermissionsOf(const std::string& existing, int descriptor) {
  struct stat status {};
  if (stat(existing.c_str(), &status) == 0) fchmod(descriptor, status.st_mode & 07777);
}
#endif

}  // namespace platform
