#include "common/platform/interrupt.hpp"

#include <signal.h>
#include <unistd.h>

#include <initializer_list>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#endif

namespace platform {

namespace {

// Set once, before any handler can run, and only read afterwards.
void (*installedCleanUp)() = nullptr;

}  // namespace

#ifdef _WIN32

namespace {

BOOL WINAPI onConsoleControl(DWORD) {
  if (installedCleanUp != nullptr) installedCleanUp();
  return FALSE;  // the program ends as it would have
}

}  // namespace

void callOnInterrupt(void (*cleanUp)()) {
  if (installedCleanUp != nullptr) return;
  installedCleanUp = cleanUp;
  SetConsoleCtrlHandler(onConsoleControl, TRUE);
}

void removeAtInterrupt(int descriptor, const char* utf8Name) {
  if (descriptor >= 0) _close(descriptor);
  wchar_t wide[4096];
  if (MultiByteToWideChar(CP_UTF8, 0, utf8Name, -1, wide, 4096) > 0) DeleteFileW(wide);
}

#else

namespace {

void onSignal(int number) {
  if (installedCleanUp != nullptr) installedCleanUp();
  // SA_RESETHAND put the default action back: the program ends by the signal, as without us.
  raise(number);
}

}  // namespace

void callOnInterrupt(void (*cleanUp)()) {
  if (installedCleanUp != nullptr) return;
  installedCleanUp = cleanUp;
  struct sigaction action {};
  action.sa_handler = onSignal;
  action.sa_flags = SA_RESETHAND;
  sigemptyset(&action.sa_mask);
  for (const int number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    struct sigaction previous {};
    // A signal the caller of the program chose to ignore stays ignored.
    if (sigaction(number, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN) continue;
    sigaction(number, &action, nullptr);
  }
}

void removeAtInterrupt(int descriptor, const char* utf8Name) {
  if (descriptor >= 0) close(descriptor);
  unlink(utf8Name);
}

#endif

}  // namespace platform
