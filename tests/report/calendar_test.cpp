// Day counts of a night from its evening date.
#include <gtest/gtest.h>

#include <cstdint>

#include "showerid/report/calendar.hpp"

namespace showerid {
namespace {

// 2000-01-01 is day 0, so earlier dates are negative. The rows around 29 February 2000, and 366
// for 2001-01-01, show that 2000 counts as a leap year.
TEST(DaysSince2000, CountsGregorianDaysFromTheFirstOf2000) {
  struct Case {
    std::int32_t year, month, day, expected;
  };
  const Case cases[] = {
      {2000, 1, 1, 0},     {1999, 12, 31, -1},   {1951, 1, 1, -17897}, {2010, 12, 31, 4017},
      {2000, 2, 29, 59},   {2000, 3, 1, 60},     {2001, 1, 1, 366},    {1996, 3, 1, -1401},
      {1995, 8, 12, -1603},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(daysSince2000(c.year, c.month, c.day), c.expected)
        << c.year << '-' << c.month << '-' << c.day;
  }
}

TEST(DaysSince2000, ConsecutiveDatesDifferByOne) {
  // Over the whole range of accepted years, every next calendar day (with real leap years)
  // counts one more.
  const std::int32_t monthLength[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // One less than the first count, so the first date passes through the same check as the others.
  std::int32_t previous = daysSince2000(1951, 1, 1) - 1;
  for (std::int32_t year = 1951; year <= 2010; ++year) {
    for (std::int32_t month = 1; month <= 12; ++month) {
      // Division by 4 is enough from 1951 to 2010: the only century year in between, 2000, is a
      // leap year.
      const bool leapFebruary = month == 2 && year % 4 == 0;
      const std::int32_t days = monthLength[month - 1] + (leapFebruary ? 1 : 0);
      for (std::int32_t day = 1; day <= days; ++day) {
        const std::int32_t count = daysSince2000(year, month, day);
        ASSERT_EQ(count, previous + 1) << year << '-' << month << '-' << day;
        previous = count;
      }
    }
  }
}

// The year is not an argument, so 29 February and 1 March share the number 31 + 28 + 1 = 60. Day 0
// of January gives 0.
TEST(NightDayNumber, DayOfACommonYearFromOne) {
  struct Case {
    std::int32_t month, day, expected;
  };
  const Case cases[] = {
      {1, 1, 1},    {1, 31, 31},  {2, 1, 32},    {2, 28, 59},   {2, 29, 60},   {3, 1, 60},
      {4, 1, 91},   {8, 12, 224}, {8, 13, 225},  {12, 1, 335},  {12, 31, 365}, {1, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(nightDayNumber(c.month, c.day), c.expected) << c.month << '-' << c.day;
  }
}

}  // namespace
}  // namespace showerid
