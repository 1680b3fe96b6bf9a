// Files by their UTF-8 names, the same on Linux, on Windows and in the browser: opened in binary
// mode (a CR LF written is a CR LF on disk), not handed on to programs the process starts, never
// on the console's descriptors 0 to 2, and replaced whole by a rename that also replaces an
// existing file.  Faults are told through errno, as the C library tells them.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class FileAccess {
  Read,                 // an existing file
  ReadCreatingMissing,  // a missing file is created empty first
  WriteEmptied,         // created when missing, emptied when it exists
  WriteStream,          // an existing device, FIFO or descriptor, written at its end as it is
};

// The descriptor of the open file, or -1 with errno set.  A folder opened for reading on a
// system that cannot read folders as files fails with EISDIR.
int openFile(const char* utf8Name, FileAccess access);

bool isFolder(int descriptor);

// A second descriptor of the open file `descriptor` (sharing its position), above the console's,
// or -1 with errno set.
int copyDescriptor(int descriptor);

// Creates `folder` and the folders above it where they are missing.  Empty when it then stands
// as a folder; else the cause (a file in the way reads as "Not a directory").
std::string makeFolders(const std::filesystem::path& folder);

// Makes `folder` as makeFolders does and adds the folders it made to `made`, the outermost
// first (also when it fails half-way), so that a run that fails can take them away again.
std::string makeFoldersNoting(const std::filesystem::path& folder,
                              std::vector<std::filesystem::path>& made);

// Removes the folders of `made` that are empty, the innermost first: a failed run leaves no
// empty folder that it made.
void removeMadeFolders(const std::vector<std::filesystem::path>& made);

// Empty when `utf8Name` names a file that can be opened for reading and is not a folder; else
// the cause, as strerror words it.  A program checks its inputs so before it makes anything.
std::string unreadableCause(const std::string& utf8Name);

// Reads the file `utf8Name` from its start in blocks of up to 64 KiB, handing each to `consume`
// until the end or until `consume` returns false.  Empty when that worked; else the cause, as
// strerror words it (a folder gives "Is a directory").
std::string readInBlocks(const std::string& utf8Name,
                         const std::function<bool(std::string_view block)>& consume);

// The whole file `utf8Name` into `text`.  Empty when it was read; else the cause, as
// readInBlocks gives it.
std::string readWholeFile(const std::string& utf8Name, std::string& text);

// Creates a new file named `prefix` followed by a unique ending, with the permissions an
// ordinary new file gets; its name goes to `name`.  The descriptor, or -1 with errno set.
int createUniqueFile(const std::string& prefix, std::string& name);

// Renames `from` onto `to`, replacing a file that stands there.  False with errno set.
bool replaceFile(const char* utf8From, const char* utf8To);

bool removeFile(const char* utf8Name);

// The last `byte` among the first `count` bytes of `data`, or nullptr.
const char* findLastByte(const char* data, char byte, std::size_t count);

}  // namespace platform
