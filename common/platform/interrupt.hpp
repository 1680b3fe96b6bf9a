// A program ended from outside (Ctrl+C, a closed terminal or console window, SIGTERM) first
// removes the files it was writing under temporary names, so that none is left behind.
#pragma once

namespace platform {

// Calls `cleanUp` when the program is ended so, then lets it end as it would have.  `cleanUp`
// runs in a signal handler (on Windows in the console's control thread): it may do no more than
// call removeAtInterrupt.  The handlers are installed on the first call; each part of a program
// that writes temporary files (the record layer's units, the companions' replaced files) adds
// its own `cleanUp`, once (the same function again changes nothing), up to four in all.
void callOnInterrupt(void (*cleanUp)());

// Closes `descriptor` (when not -1; Windows removes no open file) and removes the file.
void removeAtInterrupt(int descriptor, const char* utf8Name);

// While an object of this type lives, the ending signals wait (on Linux): a file created and
// made known to the clean-ups in that time is never left behind by a signal that came between.
// Nothing may block while one lives.  On Windows, whose console handler runs beside the program,
// and in the page it holds nothing.
class InterruptsHeld {
 public:
  InterruptsHeld();
  ~InterruptsHeld();
  InterruptsHeld(const InterruptsHeld&) = delete;
  InterruptsHeld& operator=(const InterruptsHeld&) = delete;

 private:
  alignas(16) unsigned char saved_[128];  // the thread's signal mask before
};

}  // namespace platform
