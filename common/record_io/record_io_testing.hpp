// Testing hooks of the record layer, for harnesses that run the programs many times inside one
// process (the fuzzing harnesses).  The programs themselves never call them; without them every
// run ends the process exactly as record_io.hpp describes.
#pragma once

namespace record_io {

// Called where a run ends: by a stop word (status 0) once the files are completed and the
// stop word is shown, or by a fatal fault (status 1) once its message is on the standard error
// stream and every file is closed.  The handler may throw, or jump back to its harness, to
// take the control back; if it returns, the process ends with the status as it does without a
// handler.  nullptr (the state at start) restores the plain end.  Kept in the unit table.
using RunEndHandler = void (*)(int status);
void setRunEndHandler(RunEndHandler handler);

// Takes the unit table back to its state at program start, apart from the run-end handler:
// every unit is closed (a file being written is flushed first, faults ignored) and unbound,
// the console is detached (it is attached anew to the standard input and output at its next
// use, so a harness may first point those descriptors elsewhere), and the command line is
// forgotten, with the argument counter back at 1.
void resetUnitTable();

}  // namespace record_io
