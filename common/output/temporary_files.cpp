#include "common/output/temporary_files.hpp"

#include <atomic>
#include <cstring>
#include <mutex>
#include <new>

#include "common/platform/interrupt.hpp"

#ifdef _WIN32
#include <windows.h>
#else
#include <pthread.h>
#include <signal.h>
#include <unistd.h>
#endif

namespace meteor_output {

struct TemporarySlot {
  std::atomic<char*> name{nullptr};
  std::atomic<int> descriptor{-1};
};

namespace {

constexpr int slotsPerBlock = 256;

struct Block {
  TemporarySlot slots[slotsPerBlock];
  std::atomic<Block*> next{nullptr};
};

// Blocks are never freed: the handler may walk them at any moment.
Block firstBlock;
std::mutex growing;
// Set by the handler before it reads the slots; a name forgotten after that is not freed, as the
// handler may be using it (the run is ending anyway).
std::atomic<bool> endingRun{false};
#ifdef _WIN32
// Commits under way, which the console's handler lets finish.
std::atomic<int> committing{0};
#endif
std::once_flag handlersInstalled;

template <typename Visit>
void forEachName(Visit visit) {
  for (Block* block = &firstBlock; block != nullptr; block = block->next.load())
    for (TemporarySlot& slot : block->slots)
      if (char* name = slot.name.load(); name != nullptr) visit(slot, name);
}

// Runs in the signal handler (on Windows in the console's control thread).
void removeRegisteredFiles() {
  endingRun.store(true);
#ifdef _WIN32
  // Commits that have begun are finished first; the system allows a closed window 5 seconds.
  for (int wait = 0; committing.load() > 0 && wait < 300; ++wait) Sleep(10);
#endif
  forEachName([](TemporarySlot& slot, char* name) {
    platform::removeAtInterrupt(slot.descriptor.exchange(-1), name);
  });
}

char* copyOf(const std::string& text) {
  char* copy = new (std::nothrow) char[text.size() + 1];
  if (copy != nullptr) std::memcpy(copy, text.c_str(), text.size() + 1);
  return copy;
}

}  // namespace

TemporarySlot* registerTemporary(const std::string& utf8Name, int descriptor) {
  std::call_once(handlersInstalled, [] { platform::callOnInterrupt(removeRegisteredFiles); });
  char* name = copyOf(utf8Name);
  if (name == nullptr) return nullptr;
  for (Block* block = &firstBlock;;) {
    for (TemporarySlot& slot : block->slots) {
      char* expected = nullptr;
      if (slot.name.load() != nullptr || !slot.name.compare_exchange_strong(expected, name))
        continue;
      slot.descriptor.store(descriptor);
      return &slot;
    }
    Block* next = block->next.load();
    if (next == nullptr) {
      std::lock_guard lock(growing);
      next = block->next.load();
      if (next == nullptr) {
        next = new (std::nothrow) Block;
        if (next == nullptr) {
          delete[] name;
          return nullptr;
        }
        block->next.store(next);
      }
    }
    block = next;
  }
}

void temporaryClosed(TemporarySlot* slot) {
  if (slot != nullptr) slot->descriptor.store(-1);
}

void forgetTemporary(TemporarySlot* slot) {
  if (slot == nullptr) return;
  slot->descriptor.store(-1);
  char* name = slot->name.exchange(nullptr);
  if (!endingRun.load()) delete[] name;
}

#ifdef _WIN32

EndingSignalsHeld::EndingSignalsHeld() { committing.fetch_add(1); }
EndingSignalsHeld::~EndingSignalsHeld() { committing.fetch_sub(1); }

#else

// The platform's holder keeps the ending signals waiting.
EndingSignalsHeld::EndingSignalsHeld() = default;
EndingSignalsHeld::~EndingSignalsHeld() = default;

#endif

bool EndingSignalsHeld::ending() const { return endingRun.load(); }

}  // namespace meteor_output
