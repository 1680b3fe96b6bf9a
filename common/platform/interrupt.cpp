#include "common/platform/interrupt.hpp"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <initializer_list>
#include <mutex>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#endif

namespace platform {

namespace {

// Filled slot by slot, each before the count that lets the handler see it.
constexpr int mostCleanUps = 4;
std::atomic<void (*)()> cleanUps[mostCleanUps];
std::atomic<int> cleanUpCount{0};
std::mutex adding;

void runCleanUps() {
  const int count = cleanUpCount.load();
  for (int i = 0; i < count; ++i)
    if (void (*cleanUp)() = cleanUps[i].load(); cleanUp != nullptr) cleanUp();
}

void installHandlers();

}  // namespace

void callOnInterrupt(void (*cleanUp)()) {
  std::lock_guard lock(adding);
  const int count = cleanUpCount.load();
  for (int i = 0; i < count; ++i)
    if (cleanUps[i].load() == cleanUp) return;
  if (count == mostCleanUps) return;
  cleanUps[count].store(cleanUp);
  cleanUpCount.store(count + 1);
  if (count == 0) installHandlers();
}

#ifdef _WIN32

namespace {

BOOL WINAPI onConsoleControl(DWORD) {
  runCleanUps();
  return FALSE;  // the program ends as it would have
}

void installHandlers() { SetConsoleCtrlHandler(onConsoleControl, TRUE); }

}  // namespace

void removeAtInterrupt(int descriptor, const char* utf8Name) {
  if (descriptor >= 0) _close(descriptor);
  wchar_t wide[4096];
  if (MultiByteToWideChar(CP_UTF8, 0, utf8Name, -1, wide, 4096) > 0) DeleteFileW(wide);
}

#else

namespace {

void onSignal(int number) {
  runCleanUps();
  // SA_RESETHAND put the default action back: the program ends by the signal, as without us.
  raise(number);
}

constexpr int endingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

void installHandlers() {
  struct sigaction action {};
  action.sa_handler = onSignal;
  action.sa_flags = SA_RESETHAND;
  sigemptyset(&action.sa_mask);
  for (const int number : endingSignals) {
    struct sigaction previous {};
    // A signal the caller of the program chose to ignore stays ignored.
    if (sigaction(number, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN) continue;
    sigaction(number, &action, nullptr);
  }
}

}  // namespace

void removeAtInterrupt(int descriptor, const char* utf8Name) {
  if (descriptor >= 0) close(descriptor);
  unlink(utf8Name);
}

#endif

#if defined(_WIN32) || defined(__EMSCRIPTEN__)

InterruptsHeld::InterruptsHeld() { static_cast<void>(saved_); }
InterruptsHeld::~InterruptsHeld() = default;

#else

static_assert(sizeof(sigset_t) <= sizeof(InterruptsHeld), "a signal set fits the saved mask");

InterruptsHeld::InterruptsHeld() {
  sigset_t held;
  sigemptyset(&held);
  for (const int number : endingSignals) sigaddset(&held, number);
  pthread_sigmask(SIG_BLOCK, &held, reinterpret_cast<sigset_t*>(saved_));
}

InterruptsHeld::~InterruptsHeld() {
  pthread_sigmask(SIG_SETMASK, reinterpret_cast<sigset_t*>(saved_), nullptr);
}

#endif

}  // namespace platform
