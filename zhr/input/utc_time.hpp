// UTC instants of the IMO's exports, "YYYY-MM-DD HH:MM:SS", as seconds from 2000 January 1,
// 0h UTC.  The exports know no leap seconds (a day has 86,400 s); the solar longitude takes
// them into account through ERFA.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zhr {

inline constexpr std::int64_t secondsPerDay = 86400;

struct CalendarDate {
  std::int32_t year = 0;
  std::int32_t month = 0;
  std::int32_t day = 0;
};

// Years the calendar arithmetic covers exactly.
inline constexpr std::int32_t firstYear = 1901;
inline constexpr std::int32_t lastYear = 2099;

// Seconds from 2000-01-01 00:00:00 UTC of "YYYY-MM-DD HH:MM:SS" (blanks around it allowed), or
// no value for a text of another form, a date that is not in the calendar, a time past
// 23:59:60 or a year outside 1901-2099.
std::optional<std::int64_t> parseUtcTime(std::string_view text);

// Whole days from 2000-01-01 to the UTC date of `seconds` (rounded down).
std::int64_t dayOf(double seconds);

// The calendar date of the day `days` after 2000-01-01.
CalendarDate calendarDateOf(std::int64_t days);

// "YYYY-MM-DD HH:MM" of `seconds`, rounded to the nearest minute.
std::string minuteText(double seconds);

}  // namespace zhr
