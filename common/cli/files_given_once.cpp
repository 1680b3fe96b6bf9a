/*
 * Compares files by platform identity rather than by spelling, and keeps the first name given for
 * each.
 */
#include "common/cli/files_given_once.hpp"

#include <algorithm>
#include <optional>
#include <utility>

#include "common/platform/file_identity.hpp"

namespace meteor_cli {

std::vector<std::string> filesGivenOnce(std::string_view program,
                                        const std::vector<std::string>& names,
                                        std::ostream& warnings) {
  std::vector<std::string> kept;
  // An index stays valid when `kept` grows and moves its strings; a pointer would not.
  std::vector<std::pair<platform::FileIdentity, std::size_t>> seen;  // identity, index in kept
  for (const std::string& name : names) {
    const std::optional<platform::FileIdentity> identity = platform::fileIdentity(name);
    // A name without an identity skips the comparison, so the same missing file given twice stays
    // twice.
    if (identity) {
      const auto earlier = std::find_if(seen.begin(), seen.end(),
                                        [&](const auto& entry) { return entry.first == *identity; });
      if (earlier != seen.end()) {
        const std::string& first = kept[earlier->second];
        warnings << program << ": " << name
                 << (first == name ? std::string(": given twice") : ": the same file as " + first)
                 << ", read once\n";
        continue;
      }
      // The size before the push is the index this name is about to get.
      seen.emplace_back(*identity, kept.size());
    }
    kept.push_back(name);
  }
  return kept;
}

}  // namespace meteor_cli
