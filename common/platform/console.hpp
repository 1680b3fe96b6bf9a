// Whether the standard error stream is a terminal that a person watches: progress lines go
// there only then (or when asked for), so that files, tests and pipes see nothing new.  The
// page's console is not one: the page asks for progress lines itself.
#pragma once

namespace platform {

bool standardErrorIsTerminal();

}  // namespace platform
