// The temporary files of a run, known to the handler that ends the run on a signal: Ctrl-C,
// SIGTERM, SIGQUIT or a closed terminal (SIGHUP) on Linux, Ctrl-C, Ctrl-Break or a closed
// console window on Windows (the handler of common/platform/interrupt.hpp, which the record
// layer's units share).  The handler removes every temporary file that is still registered and lets the
// run end as the signal ends it, so that a stopped run leaves no "*.tmp-*" files and has
// replaced no file it had not completed.
//
// This is process-wide state by nature (a signal handler can reach nothing else): a list of
// fixed blocks that only grows, read by the handler without a lock and with async-signal-safe
// calls only.
#pragma once

#include <string>

#include "common/platform/interrupt.hpp"

namespace meteor_output {

struct TemporarySlot;

// Registers the temporary file `utf8Name`, open as `descriptor`, and has it removed by the
// handlers (installed on first use; a signal that the process ignores, such as SIGHUP under
// nohup, stays ignored).
// Null when no memory was left for it.
TemporarySlot* registerTemporary(const std::string& utf8Name, int descriptor);

// The file's descriptor is about to be closed: the handler then leaves it alone (on Windows it
// closes the descriptors it knows before it removes their files).
void temporaryClosed(TemporarySlot* slot);

// The file was renamed onto its target or removed: the handler forgets it.  A null slot is
// ignored.
void forgetTemporary(TemporarySlot* slot);

// While an object of this type lives, the ending signals wait: files committed together are
// all renamed before a signal ends the run, so that an output folder is never left half old,
// half new, and a temporary file is registered before a signal can end the run that made it.
// Nothing may block while one lives.
class EndingSignalsHeld {
 public:
  EndingSignalsHeld();
  ~EndingSignalsHeld();
  EndingSignalsHeld(const EndingSignalsHeld&) = delete;
  EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;

  // True when an ending signal came before the commits began (on Windows, where the console's
  // handler runs beside the program): then nothing more is committed.
  bool ending() const;

 private:
  platform::InterruptsHeld held_;
};

}  // namespace meteor_output
