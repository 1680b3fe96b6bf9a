/*
 * Sets the mode of an already open file through its descriptor.
 */
#include "common/platform/file_permissions.hpp"

#include <sys/stat.h>

namespace meteor_platform {

void giveNewFilePermissions(int descriptor) {
#if defined(__EMSCRIPTEN__)
  fchmod(descriptor, 0666);
#else
  // The mask can be read only by setting it, so the next line restores it; 022 then gives 0644.
  const mode_t mask = umask(0);
  umask(mask);
  fchmod(descriptor, 0666 & ~mask);
#endif
}

}  // namespace meteor_platform
