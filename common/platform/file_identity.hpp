// Which file a name or an open descriptor stands for, whatever the spelling: the device and the
// inode on Linux, the volume serial number and the file index on Windows.  Two names with the
// same identity are one file (another spelling, a link, a case difference on Windows).
#pragma once

#include <cstdint>

namespace platform {

struct FileIdentity {
  std::uint64_t volume = 0;
  std::uint64_t index = 0;
  bool known = false;  // false: no such file, or the system would not say

  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

FileIdentity identityOf(int descriptor);

// The identity of the file `utf8Name` leads to, symbolic links followed.
FileIdentity identityOfName(const char* utf8Name);

// True when both are known and the same file.
inline bool sameFile(const FileIdentity& a, const FileIdentity& b) {
  return a.known && b.known && a.volume == b.volume && a.index == b.index;
}

}  // namespace platform
