// Which file a name stands for, whatever the spelling: two names (another path, a link, on
// Windows another case) name the same file when their identities are equal.  On Linux the
// device and the inode; on Windows the volume's serial number and the file index.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

struct FileIdentity {
  std::uint64_t volume = 0;
  std::uint64_t file = 0;
  bool operator==(const FileIdentity&) const = default;
};

// The identity of the file that `utf8Name` names (a symbolic link followed to its target), or
// none when the name names nothing that can be found.
std::optional<FileIdentity> fileIdentity(const std::string& utf8Name);

// The identity of the file open on `descriptor`, or none.
std::optional<FileIdentity> fileIdentityOf(int descriptor);

}  // namespace platform
