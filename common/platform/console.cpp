#include "common/platform/console.hpp"

#if defined(_WIN32)
#include <io.h>
#include <stdio.h>
#elif !defined(__EMSCRIPTEN__)
#include <unistd.h>
#endif

namespace platform {

bool standardErrorIsTerminal() {
#if defined(_WIN32)
  return _isatty(_fileno(stderr)) != 0;
#elif defined(__EMSCRIPTEN__)
  return false;
#else
  return isatty(STDERR_FILENO) == 1;
#endif
}

}  // namespace platform
