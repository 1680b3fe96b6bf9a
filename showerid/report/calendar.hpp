// Day counts of an observing night from its evening date.
//
// Integer arithmetic on 32-bit values; divisions truncate toward zero.
#pragma once

#include <cstdint>

namespace showerid {

// Days from 1 January 2000 (0) to year-month-day, negative before 2000:
//   367*Y - (7*(Y + (M + 9)/12))/4 + (275*M)/9 + D - 730531
// Exact in the Gregorian calendar for valid dates from 1901 to 2099.
std::int32_t daysSince2000(std::int32_t year, std::int32_t month, std::int32_t day);

// Day of the year in a common year, 1 January = 1, 31 December = 365; 29 February and
// 1 March both give 60:
//   367 - (7*((M + 9)/12 + 1))/4 + (275*M)/9 + D - 396
std::int32_t nightDayNumber(std::int32_t month, std::int32_t day);

}  // namespace showerid
