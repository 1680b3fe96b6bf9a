// What an output name stands for before a program writes to it, one rule for every program:
// a file that is replaced whole (a new one, an existing regular file, or the file at the end of
// a symbolic link, never the link itself), or a stream that is written as it is (a device such
// as /dev/null or a terminal, a FIFO, a descriptor of the process such as /dev/stdout; on
// Windows "NUL", "CON" and the other device names).  Replacing a stream by a regular file would
// cut off whoever reads it, and as root even replace a device node.
#pragma once

#include <string>

namespace platform {

enum class OutputKind {
  File,    // replaced whole: written under a temporary name beside `path`, then renamed onto it
  Stream,  // opened and written as it is
};

struct OutputTarget {
  OutputKind kind = OutputKind::File;
  // Where the bytes go, in UTF-8: for a File the path that is replaced (the end of a chain of
  // links, which may not exist yet); for a Stream the name as given.
  std::string path;
  // For a Stream that names a descriptor of this process (/dev/stdout, /dev/fd/1): that
  // descriptor, written through a copy of it so that the bytes and the console share one file
  // position.  -1 otherwise.
  int descriptor = -1;
};

// The target of `utf8Name`.  A chain of more than 40 links, or one that loops, is left to the
// open that follows, which then reports it.
OutputTarget outputTarget(const std::string& utf8Name);

}  // namespace platform
