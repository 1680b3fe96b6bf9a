#include "zhr/input/row_ids.hpp"

#include <algorithm>

namespace zhr {

namespace {

constexpr int pageShift = 12;  // 4,096 numbers a page
constexpr std::uint64_t pageNumbers = std::uint64_t{1} << pageShift;
constexpr std::size_t pageWords = pageNumbers / 64;
// A page's list of offsets (two bytes each) becomes a bitmap (512 bytes) where the two weigh the
// same.
constexpr std::size_t mostListed = pageNumbers / 16;

// The number an ID writes, when it is a whole number of at most 18 digits without a leading
// zero ("0" itself is one): those and only those stand for their number.
bool wholeNumber(std::string_view id, std::uint64_t& number) {
  if (id.empty() || id.size() > 18 || (id.size() > 1 && id[0] == '0')) return false;
  number = 0;
  for (const char c : id) {
    if (c < '0' || c > '9') return false;
    number = number * 10 + static_cast<std::uint64_t>(c - '0');
  }
  return true;
}

}  // namespace

bool IdSet::addNew(std::string_view id) {
  std::uint64_t number = 0;
  if (wholeNumber(id, number)) return addNumber(number);
  if (texts_.find(id) != texts_.end()) return false;
  texts_.emplace(id);
  return true;
}

bool IdSet::addNumber(std::uint64_t number) {
  const std::uint64_t key = number >> pageShift;
  if (lastPage_ == nullptr || key != lastPageKey_) {
    lastPage_ = &pages_[key];  // the map's elements stay where they are as it grows
    lastPageKey_ = key;
  }
  Page& page = *lastPage_;
  const auto offset = static_cast<std::uint16_t>(number & (pageNumbers - 1));
  if (page.bits != nullptr) {
    std::uint64_t& word = page.bits[offset / 64];
    const std::uint64_t bit = std::uint64_t{1} << (offset % 64);
    if ((word & bit) != 0) return false;
    word |= bit;
    return true;
  }
  const auto at = std::lower_bound(page.few.begin(), page.few.end(), offset);
  if (at != page.few.end() && *at == offset) return false;
  page.few.insert(at, offset);
  if (page.few.size() > mostListed) {
    page.bits.reset(new std::uint64_t[pageWords]());
    for (const std::uint16_t listed : page.few)
      page.bits[listed / 64] |= std::uint64_t{1} << (listed % 64);
    std::vector<std::uint16_t>().swap(page.few);
  }
  return true;
}

}  // namespace zhr
