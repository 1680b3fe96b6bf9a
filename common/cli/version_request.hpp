// --version for showerid and magdist, which take every argument as a file name: it is honoured
// only as the one argument, and only while no file of that name is in the working directory, so
// that a report that is really called "--version" is still read as one.
#pragma once

#include <string_view>

namespace meteor_cli {

// Whether the command line (argv-like, `count` entries with the program first) asks for the
// version alone.
bool asksForVersionAlone(int count, char** values);

// Writes "<program> <toolsVersion>" as one line to the standard output; the status 0.
int printVersion(std::string_view program);

}  // namespace meteor_cli
