// The date of an observing night as the header line of a block gives it.
#pragma once

#include <cstdint>

namespace showerid {

// Days of month 1 (January) to 12 (December); February has 29 days in every year, there is
// no leap-year rule.  Precondition: 1 <= month <= 12.
std::int32_t daysInMonth(std::int32_t month);

// True when year 1951..2010, month 1..12, and the second day is the day after the first day,
// either in the same month or as day 1 after the first day closed the month (by daysInMonth).
// The first day has no lower bound and the second day is not compared with the month length.
bool checkNightDate(std::int32_t year, std::int32_t month, std::int32_t firstDay,
                    std::int32_t secondDay);

// The date of a night in the calendar of the companion programs: year 1901..2099 (where the day
// count of calendar.hpp is exact), a day that exists in that month (29 February only in leap
// years), and the second day the day after it.  showerchart's evening date and radiantmap's solar
// longitude are given for such nights, while showerid keeps its "Chybne datum" by its own rule.
bool checkCalendarNightDate(std::int32_t year, std::int32_t month, std::int32_t firstDay,
                            std::int32_t secondDay);

}  // namespace showerid
