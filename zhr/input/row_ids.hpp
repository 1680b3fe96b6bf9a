// The IDs of the rows of one kind met so far (Rate ID, Magnitude ID), so that a row whose ID
// was met before is known as given twice.
//
// The VMDB numbers its rows, and an export holds them nearly in order, so an ID written as a
// whole number without leading zeros is kept as one bit in a page of 4,096 consecutive numbers
// (a page with few IDs as a short sorted list of them instead): ten years of rows take a few
// kilobytes, not a string each.  Any other ID ("074001", "R-12", a number of 19 digits or
// more) is kept as its text, so that IDs are compared as written, as the database keeps them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace zhr {

class IdSet {
 public:
  // True for an ID not met before, which is then added.
  bool addNew(std::string_view id);

 private:
  struct Page {
    std::vector<std::uint16_t> few;  // sorted offsets in the page, while few
    std::unique_ptr<std::uint64_t[]> bits;  // 4,096 bits, once many
  };
  bool addNumber(std::uint64_t number);

  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
  };
  std::unordered_map<std::uint64_t, Page> pages_;  // by number / 4,096
  Page* lastPage_ = nullptr;  // the page of the last number, most often the next one's
  std::uint64_t lastPageKey_ = 0;
  std::unordered_set<std::string, Hash, std::equal_to<>> texts_;
};

}  // namespace zhr
