// The row IDs met so far: an ID given twice is known, under any order and mix of IDs, and IDs
// are compared as written ("074001" is not "74001").
#include "zhr/input/row_ids.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace zhr {
namespace {

TEST(RowIds, AnIdIsNewOnceAndComparedAsWritten) {
  struct Step {
    const char* id;
    bool isNew;
  };
  const Step steps[] = {
      {"74001", true},  {"074001", true}, {"74001", false}, {"074001", false},
      {"0", true},      {"00", true},     {"0", false},     {"00", false},
      {"", true},       {"", false},      {"R-12", true},   {"R-12", false},
      {"12a", true},    {"12", true},     {"12a", false},   {"+12", true},
      {"999999999999999999", true},    // 18 digits: a number
      {"999999999999999999", false},
      {"9999999999999999999", true},   // 19: kept as text
      {"9999999999999999999", false},
      {"18446744073709551616", true},  // beyond 64 bits
      {"18446744073709551616", false},
  };
  IdSet ids;
  for (const Step& step : steps) EXPECT_EQ(ids.addNew(step.id), step.isNew) << step.id;
}

// Against a plain set of texts: IDs of an export in order with a few repeated, pages that fill
// up past their list (4,096 numbers a page), IDs scattered far apart, and texts between them.
TEST(RowIds, KnowsEveryRepeatAsAPlainSetOfTextsDoes) {
  std::mt19937_64 random(17);
  std::vector<std::string> ids;
  for (std::uint64_t id = 1000001; id < 1060000; ++id) {
    ids.push_back(std::to_string(id));
    if (random() % 50 == 0) ids.push_back(std::to_string(id - random() % 5000));
  }
  for (int i = 0; i < 3000; ++i) ids.push_back(std::to_string(random() % 4096 + 8192));
  for (int i = 0; i < 3000; ++i) ids.push_back(std::to_string(random() % 1000000000000ULL));
  for (int i = 0; i < 500; ++i) ids.push_back("0" + std::to_string(random() % 300));
  std::shuffle(ids.begin() + 50000, ids.end(), random);
  ids.insert(ids.end(), ids.begin(), ids.begin() + 2000);  // a file given again
  IdSet set;
  std::set<std::string> reference;
  std::size_t repeats = 0;
  for (const std::string& id : ids) {
    const bool isNew = reference.insert(id).second;
    repeats += isNew ? 0 : 1;
    ASSERT_EQ(set.addNew(id), isNew) << id;
  }
  EXPECT_GT(repeats, 4000u);
}

}  // namespace
}  // namespace zhr
