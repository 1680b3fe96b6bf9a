// What an output name stands for before the program writes to it.  A new or regular file is
// written under a temporary name beside it and then renamed onto it, so that it is replaced whole
// or not at all; a device or a FIFO cannot be renamed onto and is written directly; a symbolic
// link is followed, and the file it leads to is the one replaced (the link stays a link).
#pragma once

#include <string>

namespace platform {

enum class OutputKind {
  Missing,      // nothing stands there yet (a dangling link: nothing at its end)
  RegularFile,  // an existing file, replaced whole
  Folder,       // a folder: opening it for writing fails, with the usual words
  Direct,       // a device, a FIFO, a socket or what cannot be told: written directly
};

struct OutputTarget {
  OutputKind kind = OutputKind::Missing;
  // The file that is written or replaced: the name itself, or the end of its symbolic links.
  std::string path;
};

OutputTarget outputTargetOf(const std::string& utf8Name);

// Gives the file open at `descriptor` the permissions of the file `existing` (the earlier file
// its output replaces), so that a replaced file keeps who may read and write it.  Nothing where
// the system keeps no such permissions (Windows).
void givePermissionsOf(const std::string& existing, int descriptor);

// The absolute path of a file that may not exist yet, with "." and ".." and the links of its
// folders resolved, so that two spellings of one new file compare equal; the name itself when
// that cannot be told.
std::string absolutePlace(const std::string& utf8Name);

}  // namespace platform
