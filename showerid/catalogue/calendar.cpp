// The catalogue's calendar: month abbreviations and the day-number scale.
//
// Catalogue day numbers count the days from 1 January in a year of 365 days, 1 January = 0 and
// 31 December = 364.  Leap years play no part: 29 February and 1 March are both day 59.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "showerid/catalogue/catalogue.hpp"

namespace showerid {

namespace {

// The twelve abbreviations in calendar order, three characters each.
constexpr std::string_view monthAbbreviations = "JanFebMarAprMayJunJulAugSepOctNovDec";
constexpr std::size_t abbreviationLength = 3;

}  // namespace

// Given:
//   text     month field as read, 3 characters
// Returned:
//   1 to 12 for "Jan" to "Dec"; -1 for anything else.  The comparison is exact: another
//   capitalisation or a leading blank is no month.
std::int32_t monthNumber(std::string_view text) {
  if (text.size() != abbreviationLength) return -1;
  for (std::int32_t month = 1; month <= 12; ++month) {
    const std::size_t offset = static_cast<std::size_t>(month - 1) * abbreviationLength;
    if (monthAbbreviations.substr(offset, abbreviationLength) == text) return month;
  }
  return -1;
}

// Given:
//   month    1 to 12
//   day      day of the month; not range-checked
// Returned:
//   catalogue day number (1 January = 0).  The result is linear in the day, so day 0 is the
//   last day of the previous month and 31 April is 1 May.
//
// The integer expression yields the days before each month of a common year; every division
// truncates.
std::int32_t catalogueDayNumber(std::int32_t month, std::int32_t day) {
  return 275 * month / 9 - 7 * (1 + (month + 9) / 12) / 4 + day - 30;
}

}  // namespace showerid
