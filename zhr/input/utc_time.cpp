// parseUtcTime, dayOf, calendarDateOf, minuteText: the UTC instants of the IMO's exports.
//
// Given:
//   "YYYY-MM-DD HH:MM:SS" (1901-2099; a second of 60 allowed, as UTC writes a leap second)
// Returned:
//   seconds from 2000-01-01 00:00:00 UTC counting 86,400 s a day (the exports know no leap
//   seconds; the solar longitude takes them into account through ERFA), and back: the day, the
//   Gregorian calendar date of a day, the instant rounded to the minute.
//
// The calendar date of a day count is the civil-from-days algorithm on 400-year cycles that
// begin on 1 March (H. Hinnant, "chrono-Compatible Low-Level Date Algorithms", 2013), exact
// over the whole proleptic Gregorian calendar; the day count of a date is showerid's, which
// shares the same calendar.
#include "zhr/input/utc_time.hpp"

#include <cmath>
#include <cstdio>

#include "showerid/report.hpp"

namespace zhr {
namespace {

bool isLeapYear(std::int32_t year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

std::int32_t daysInMonth(std::int32_t year, std::int32_t month) {
  static constexpr std::int32_t lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month == 2 && isLeapYear(year)) return 29;
  return lengths[month - 1];
}

// The number of `width` digits at `text[at]`, or -1.
std::int32_t digitsAt(std::string_view text, std::size_t at, std::size_t width) {
  std::int32_t value = 0;
  for (std::size_t i = at; i < at + width; ++i) {
    if (text[i] < '0' || text[i] > '9') return -1;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

}  // namespace

std::optional<std::int64_t> parseUtcTime(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  // YYYY-MM-DD HH:MM:SS
  if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != ' ' ||
      text[13] != ':' || text[16] != ':')
    return std::nullopt;
  const std::int32_t year = digitsAt(text, 0, 4);
  const std::int32_t month = digitsAt(text, 5, 2);
  const std::int32_t day = digitsAt(text, 8, 2);
  const std::int32_t hour = digitsAt(text, 11, 2);
  const std::int32_t minute = digitsAt(text, 14, 2);
  const std::int32_t second = digitsAt(text, 17, 2);
  if (year < firstYear || year > lastYear || month < 1 || month > 12 || day < 1 ||
      day > daysInMonth(year, month) || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
      second < 0 || second > 60)
    return std::nullopt;
  // showerid's day count from 2000, exact in the Gregorian calendar over these years.
  const std::int64_t days = showerid::daysSince2000(year, month, day);
  return days * secondsPerDay + hour * 3600 + minute * 60 + second;
}

std::int64_t dayOf(double seconds) {
  return static_cast<std::int64_t>(std::floor(seconds / static_cast<double>(secondsPerDay)));
}

CalendarDate calendarDateOf(std::int64_t days) {
  // Counted from 1 March 2000, the start of a 400-year cycle whose leap day ends its years.
  std::int64_t fromMarch = days - 60;  // 2000-03-01 is day 60 of 2000
  const std::int64_t cycle = (fromMarch >= 0 ? fromMarch : fromMarch - 146096) / 146097;
  const std::int64_t dayOfCycle = fromMarch - cycle * 146097;                       // 0..146096
  const std::int64_t yearOfCycle =
      (dayOfCycle - dayOfCycle / 1460 + dayOfCycle / 36524 - dayOfCycle / 146096) / 365;  // 0..399
  const std::int64_t dayOfYear =
      dayOfCycle - (365 * yearOfCycle + yearOfCycle / 4 - yearOfCycle / 100);  // 0..365
  const std::int64_t monthFromMarch = (5 * dayOfYear + 2) / 153;              // 0..11
  CalendarDate date;
  date.day = static_cast<std::int32_t>(dayOfYear - (153 * monthFromMarch + 2) / 5 + 1);
  date.month = static_cast<std::int32_t>(monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9);
  date.year = static_cast<std::int32_t>(2000 + yearOfCycle + cycle * 400 + (date.month <= 2 ? 1 : 0));
  return date;
}

std::string minuteText(double seconds) {
  const std::int64_t minutes = static_cast<std::int64_t>(std::floor(seconds / 60.0 + 0.5));
  const std::int64_t days = minutes >= 0 ? minutes / 1440 : (minutes - 1439) / 1440;
  const std::int64_t ofDay = minutes - days * 1440;
  const CalendarDate date = calendarDateOf(days);
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", date.year, date.month, date.day,
                static_cast<int>(ofDay / 60), static_cast<int>(ofDay % 60));
  return text;
}

}  // namespace zhr
