// Whether the program may start threads of its own.  A page opened from disk runs the programs
// without threads (the browser shares memory between workers only on cross-origin-isolated
// pages), so what a worker would do is then done on the calling thread.
#pragma once

namespace platform {

constexpr bool hasThreads() {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  return false;
#else
  return true;
#endif
}

}  // namespace platform
