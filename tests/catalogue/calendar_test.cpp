#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>

#include "showerid/catalogue/catalogue.hpp"

namespace showerid {
namespace {

TEST(CatalogueDayNumber, CountsFromFirstJanuaryInACommonYear) {
  struct Case {
    std::int32_t month;
    std::int32_t day;
    std::int32_t expected;
  };
  const Case cases[] = {
      {1, 1, 0},     {2, 1, 31},    {3, 1, 59},    {4, 1, 90},   {5, 1, 120},  {6, 1, 151},
      {7, 1, 181},   {8, 1, 212},   {9, 1, 243},   {10, 1, 273}, {11, 1, 304}, {12, 1, 334},
      {2, 29, 59},   // no leap day: the same number as 1 March
      {12, 31, 364},
      {1, 0, -1},    // day 0 is the last day of the month before
      {4, 31, 120},  // counts on into May
      {3, 0, 58},    // 28 February
      {12, 32, 365},
      {1, 99, 98},   // the largest day a two-column field holds
      {1, -9, -10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "month " << c.month << " day " << c.day);
    EXPECT_EQ(catalogueDayNumber(c.month, c.day), c.expected);
  }
}

TEST(MonthNumber, AcceptsOnlyTheExactAbbreviations) {
  struct Case {
    std::string_view text;
    std::int32_t expected;
  };
  const Case cases[] = {
      {"Jan", 1},  {"Feb", 2},  {"Mar", 3},  {"Apr", 4},  {"May", 5},   {"Jun", 6},
      {"Jul", 7},  {"Aug", 8},  {"Sep", 9},  {"Oct", 10}, {"Nov", 11},  {"Dec", 12},
      {"MAY", -1}, {"may", -1}, {"mAy", -1}, {"   ", -1}, {" Ma", -1},  {"Ma ", -1},
      {"anF", -1},  // straddles two abbreviations of the month string
      {"ecJ", -1}, {"Sept", -1}, {"Se", -1},  {"", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << '"' << c.text << '"');
    EXPECT_EQ(monthNumber(c.text), c.expected);
  }
}

}  // namespace
}  // namespace showerid
