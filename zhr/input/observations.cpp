// TextNumbers: the texts of the IMO's files (session IDs, User IDs, shower codes) by number in
// the order first met.
//
// A session ID, a User ID and a shower code are texts as the export writes them (numbers to the
// VMDB, but compared here as written, so that "074001" and "74001" stay apart as the database
// keeps them apart).  Numbering them once lets every row hold 32-bit indices.
#include "zhr/input/observations.hpp"

namespace zhr {

std::int32_t TextNumbers::numberOf(std::string_view text) {
  const auto found = numbers_.find(text);
  if (found != numbers_.end()) return found->second;
  const std::int32_t number = size();
  texts_.emplace_back(text);
  numbers_.emplace(texts_.back(), number);
  return number;
}

std::int32_t TextNumbers::find(std::string_view text) const {
  const auto found = numbers_.find(text);
  return found == numbers_.end() ? -1 : found->second;
}

}  // namespace zhr
