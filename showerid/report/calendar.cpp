/*
 * Closed-form day counts without tables or loops.
 */
#include "showerid/report/calendar.hpp"

namespace showerid {

std::int32_t daysSince2000(std::int32_t year, std::int32_t month, std::int32_t day) {
  return 367 * year - (7 * (year + (month + 9) / 12)) / 4 + (275 * month) / 9 + day - 730531;
}

std::int32_t nightDayNumber(std::int32_t month, std::int32_t day) {
  // For 1 March: 367 - 3 + 91 + 1 - 396 = 60.
  return 367 - (7 * ((month + 9) / 12 + 1)) / 4 + (275 * month) / 9 + day - 396;
}

}  // namespace showerid
