// What the record layer asks about an output beyond its target (output_target.hpp): where it
// stands as an absolute path, and the permissions of the earlier file it replaces.
#pragma once

#include <string>

namespace platform {

// The absolute path of a file that may not exist yet, with "." and ".." and the links of its
// folders resolved, so that two spellings of one new file compare equal; the name itself when
// that cannot be told.
std::string absolutePlace(const std::string& utf8Name);

// Gives the file open at `descriptor` the permissions of the file `existing` (the earlier file
// its output replaces), so that a replaced file keeps who may read and write it.  Nothing when
// `existing` is missing, or where the system keeps no such permissions (Windows).
void givePermissionsOf(const std::string& existing, int descriptor);

}  // namespace platform
