// The permissions of a new output file.
#pragma once

namespace meteor_platform {

// Gives the file open on `descriptor` the permissions a newly created file gets (0666 less the
// process's umask); mkstemp makes its files private.  In the browser's file system the umask
// stands at 0777 and would lock the program out of its own output, so the file there gets
// 0666 whole: nobody else shares that file system.
void giveNewFilePermissions(int descriptor);

}  // namespace meteor_platform
