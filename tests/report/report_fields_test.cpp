// Fields of the report header, locality and meteor lines: time and angle fields, the station
// position, the date of the night and the speed code.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "showerid/report/detail/night_date.hpp"
#include "showerid/report/detail/sexagesimal.hpp"
#include "showerid/report/detail/speed_code.hpp"
#include "showerid/report/detail/station_position.hpp"

namespace showerid {
namespace {

std::string paddedLine(std::string_view text) {
  std::string line(text);
  line.resize(80, ' ');
  return line;
}

TEST(AllDigits, LooksAtTheFirstNCharactersOnly) {
  struct Case {
    std::string_view text;
    int n;
    bool expected;
  };
  const Case cases[] = {
      {"0123456789", 10, true}, {"12a", 3, false}, {"12a", 2, true}, {"", 0, true},
      {" 12", 3, false},        {"1 2", 3, false}, {"/9", 2, false}, {"9:", 2, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(allDigits(c.text, c.n), c.expected) << '"' << c.text << "\" n=" << c.n;
  }
}

TEST(ParseSexagesimal, ValuesAndFaults) {
  struct Case {
    std::string_view field;
    std::int32_t expected;
  };
  const Case cases[] = {
      {" 930  ", 9 * 3600 + 30 * 60},
      {"0930  ", 9 * 3600 + 30 * 60},
      {"213059", 21 * 3600 + 30 * 60 + 59},
      {"000000", 0},
      {" 000  ", 0},
      {"995959", 359999},             // hours are not range-checked
      {"2160  ", -1},                 // minutes 60
      {"213065", -1},                 // seconds 65
      {"213060", -1},                 // seconds 60
      {"2130 5", -1},                 // one blank of the seconds
      {"21305 ", -1},
      {"  30  ", -1},                 // two leading blanks
      {" 9 0  ", -1},
      {"2a30  ", -1},
      {"-13000", -1},
      {"21\t0  ", -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(parseSexagesimal(c.field), c.expected) << '"' << c.field << '"';
  }
}

TEST(FindStationPosition, FirstFittingGroupDecides) {
  struct Case {
    std::string text;
    std::optional<StationPosition> expected;
  };
  const std::string sixtyThree(63, 'x');
  const Case cases[] = {
      {"Site N495430 E144700", StationPosition{179670, 53220}},
      {"Site N4954   E1447", StationPosition{179640, 53220}},
      {"Sydney S3352   W0712", StationPosition{-121920, -25920}},
      {"Equator N0000   E0000", StationPosition{0, 0}},
      // the blank between the coordinates is missing
      {"Site N4954 E1447", std::nullopt},
      // the latest start column is 64
      {sixtyThree + " N4954   E1447", StationPosition{179640, 53220}},
      {sixtyThree + "x N4954   E1447", std::nullopt},
      // a first candidate that fails the letter and digit tests is passed over
      {"Site NX954   E1447 N4954   E1447", StationPosition{179640, 53220}},
      // a first candidate with a bad angle ends the search
      {"Site N4970   E1447 N4954   E1447", std::nullopt},
      {"Site N4954   E14x7 N4954   E1447", std::nullopt},
      {"Site n4954   e1447", std::nullopt},
      {"N4954   E1447", std::nullopt},       // column 1 cannot be the leading blank
      {"Ondrejov", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    const std::string line = paddedLine(c.text);
    const auto found = findStationPosition(line);
    ASSERT_EQ(found.has_value(), c.expected.has_value()) << '"' << c.text << '"';
    if (!found) continue;
    EXPECT_EQ(found->latitudeSeconds, c.expected->latitudeSeconds) << '"' << c.text << '"';
    EXPECT_EQ(found->longitudeSeconds, c.expected->longitudeSeconds) << '"' << c.text << '"';
  }
}

TEST(DaysInMonth, FebruaryAlwaysHas29) {
  const std::int32_t expected[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  for (std::int32_t month = 1; month <= 12; ++month) {
    EXPECT_EQ(daysInMonth(month), expected[month - 1]) << "month " << month;
  }
}

TEST(CheckNightDate, SecondDayFollowsTheFirst) {
  struct Case {
    std::int32_t year, month, firstDay, secondDay;
    bool valid;
  };
  const Case cases[] = {
      {1996, 2, 29, 1, true},   {1995, 4, 30, 1, true},   {1995, 2, 28, 1, false},
      {1995, 2, 28, 29, true},  {1995, 4, 30, 31, true},  {1995, 12, 31, 1, true},
      {1995, 8, 0, 1, true},    {1995, 8, -5, -4, true},  {1995, 8, 12, 13, true},
      {1995, 8, 12, 14, false}, {1995, 8, 12, 12, false}, {1995, 8, 13, 12, false},
      {1995, 4, 31, 1, false},  // April has 30 days: 31 + 1 is not 1 + 30
      {1995, 4, 31, 32, false}, // consecutive, but the first day lies past the month end
      {1950, 8, 12, 13, false}, {2011, 8, 12, 13, false}, {1951, 1, 1, 2, true},
      {2010, 12, 31, 1, true},  {1995, 0, 12, 13, false}, {1995, 13, 12, 13, false},
      {0, 0, 0, 0, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(checkNightDate(c.year, c.month, c.firstDay, c.secondDay), c.valid)
        << c.year << ' ' << c.month << ' ' << c.firstDay << ' ' << c.secondDay;
  }
}

TEST(CheckCalendarNightDate, EveryYearFrom1901To2099InTheRealCalendar) {
  struct Case {
    std::int32_t year, month, firstDay, secondDay;
    bool valid;
  };
  const Case cases[] = {
      {2024, 8, 12, 13, true},  {1901, 1, 1, 2, true},    {2099, 12, 31, 1, true},
      {1900, 12, 31, 1, false}, {2100, 1, 1, 2, false},   {1950, 8, 12, 13, true},
      {2011, 8, 12, 13, true},  {1995, 8, 12, 13, true},
      // February by the leap years, not by showerid's 29 days of every year.
      {2023, 2, 28, 1, true},   {2023, 2, 29, 1, false},  {2023, 2, 28, 29, false},
      {2024, 2, 28, 29, true},  {2024, 2, 29, 1, true},   {2000, 2, 29, 1, true},
      {1996, 2, 29, 1, true},
      // Days that do not exist and days that do not follow.
      {1995, 8, 0, 1, false},   {1995, 8, -5, -4, false}, {1995, 4, 31, 1, false},
      {1995, 4, 30, 1, true},   {1995, 4, 30, 31, false}, {1995, 8, 12, 14, false},
      {1995, 8, 13, 12, false}, {1995, 0, 12, 13, false}, {1995, 13, 12, 13, false},
      {0, 0, 0, 0, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(checkCalendarNightDate(c.year, c.month, c.firstDay, c.secondDay), c.valid)
        << c.year << ' ' << c.month << ' ' << c.firstDay << ' ' << c.secondDay;
  }
}

TEST(DecodeSpeed, LettersAndNumbers) {
  struct Case {
    std::string_view code;
    std::optional<std::int32_t> expected;
  };
  const Case cases[] = {
      {"A5", -1},           {"B?", -2},           {" C", -3},           {"D ", -4},
      {"E ", -5},           {" A", -1},           {" E", -5},           {"EX", std::nullopt},
      {"E\t", -5},          // below "E " by character code
      {"D\xff", -4},        // a high byte in column 16 still lies below "E "
      {"E\xff", std::nullopt},
      {" F", std::nullopt}, {"F ", std::nullopt}, {"a ", std::nullopt}, {" c", std::nullopt},
      {"  ", 0},            {" \t", 0},           {"12", 12},           {"5 ", 5},
      {" 5", 5},            {"+7", 7},            {"-3", -3},           {"-1", -1},
      {"-5", -5},
      // a number below -5 stands for no letter class
      {"-6", std::nullopt}, {"-9", std::nullopt},
      {"--", std::nullopt}, {"1.", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(decodeSpeed(c.code), c.expected) << '"' << c.code << '"';
  }
}

}  // namespace
}  // namespace showerid
