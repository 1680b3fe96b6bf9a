#include "showerid/report/detail/night_date.hpp"

#include <array>
#include <cassert>

namespace showerid {

std::int32_t daysInMonth(std::int32_t month) {
  static constexpr std::array<std::int32_t, 12> days{31, 29, 31, 30, 31, 30,
                                                     31, 31, 30, 31, 30, 31};
  assert(month >= 1 && month <= 12);
  return days[static_cast<std::size_t>(month - 1)];
}

bool checkNightDate(std::int32_t year, std::int32_t month, std::int32_t firstDay,
                    std::int32_t secondDay) {
  if (year < 1951 || year > 2010) return false;
  if (month < 1 || month > 12) return false;

  // A second day before the first one lies in the next month: count it on past the month end.
  // Wide arithmetic keeps the comparison defined for any day values.
  const std::int64_t monthLength = daysInMonth(month);
  const std::int64_t second =
      secondDay < firstDay ? std::int64_t{secondDay} + monthLength : std::int64_t{secondDay};
  if (std::int64_t{firstDay} + 1 != second) return false;
  return firstDay <= monthLength;
}

bool checkCalendarNightDate(std::int32_t year, std::int32_t month, std::int32_t firstDay,
                            std::int32_t secondDay) {
  if (year < 1901 || year > 2099 || month < 1 || month > 12) return false;
  // Within these years every fourth year is a leap year (2000 is one, 1900 and 2100 lie outside).
  const std::int32_t monthLength = month == 2 ? (year % 4 == 0 ? 29 : 28) : daysInMonth(month);
  if (firstDay < 1 || firstDay > monthLength) return false;
  return secondDay == (firstDay == monthLength ? 1 : firstDay + 1);
}

}  // namespace showerid
