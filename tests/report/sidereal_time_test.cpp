// Sidereal time at 0h Universal Time of a night and at each meteor.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "showerid/report/calendar.hpp"
#include "showerid/report/sidereal_time.hpp"

namespace showerid {
namespace {

// Greenwich mean sidereal time at 0h UT in seconds from the full 1982 expression in Julian
// centuries, cubic term included, reduced with fmod: an independent check of the day-based
// form and of its reductions.
double referenceSiderealSeconds(std::int32_t daysSince2000) {
  const double centuries = (daysSince2000 - 0.5) / 36525.0;
  double seconds = 24110.54841 + 8640184.812866 * centuries + 0.093104 * centuries * centuries -
                   6.2e-6 * centuries * centuries * centuries;
  seconds = std::fmod(seconds, 86400.0);
  return seconds < 0 ? seconds + 86400.0 : seconds;
}

TEST(GreenwichSiderealSeconds, FirstOfJanuary2000) {
  // 6h 39m 52.2707s at 0h UT.
  EXPECT_NEAR(greenwichSiderealSeconds(-0.5), 23992.2707, 1e-4);
  // A day later it has gained 236.555 s.
  EXPECT_NEAR(greenwichSiderealSeconds(0.5), 23992.2707 + 236.5554, 1e-3);
}

TEST(GreenwichSiderealSeconds, AgreesWithTheCenturyFormOverTheYears) {
  struct Case {
    std::int32_t year, month, day;
  };
  const Case cases[] = {
      {1951, 1, 1},  {1960, 6, 15}, {1975, 12, 31}, {1995, 8, 12}, {1996, 2, 29},
      {1999, 12, 31}, {2000, 1, 1}, {2000, 1, 2},   {2004, 7, 1},  {2010, 12, 31},
  };
  for (const Case& c : cases) {
    const std::int32_t days = daysSince2000(c.year, c.month, c.day);
    EXPECT_NEAR(greenwichSiderealSeconds(days - 0.5), referenceSiderealSeconds(days), 1e-4)
        << c.year << '-' << c.month << '-' << c.day;
  }
}

TEST(GreenwichSiderealSeconds, StaysWithinOneDay) {
  for (std::int32_t days = -20000; days <= 5000; days += 7) {
    const double seconds = greenwichSiderealSeconds(days - 0.5);
    ASSERT_GE(seconds, 0.0) << days;
    ASSERT_LT(seconds, 86400.0) << days;
  }
}

TEST(ZeroHourSiderealTime, LongitudeAddsItsDegrees) {
  const std::int32_t days = daysSince2000(1995, 8, 12);
  const double greenwichDegrees = greenwichSiderealSeconds(days - 0.5) / 240.0;
  struct Case {
    std::int32_t longitudeSeconds;
    double degreesAdded;
  };
  const Case cases[] = {
      {0, 0.0},
      {-15 * 3600, -15.0},                // 15 degrees west
      {14 * 3600 + 47 * 60, 14.78333333},  // 14 47 east
      {-(99 * 3600 + 59 * 60 + 59), -99.99972222},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(zeroHourSiderealTime(days, c.longitudeSeconds), greenwichDegrees + c.degreesAdded,
                1e-8)
        << c.longitudeSeconds;
  }
}

TEST(ZeroHourSiderealTime, IsNotReducedToARange) {
  // On 1995-09-21 Greenwich stands at 359.40 degrees at 0h UT, on 1995-09-22 at 0.39 degrees.
  EXPECT_NEAR(zeroHourSiderealTime(daysSince2000(1995, 9, 21), 14 * 3600 + 47 * 60),
              359.4009619 + 14.7833333, 1e-6);
  EXPECT_NEAR(zeroHourSiderealTime(daysSince2000(1995, 9, 22), -(99 * 3600)), 0.3866093 - 99.0,
              1e-6);
}

TEST(MeteorSiderealTime, MorningShiftAndReduction) {
  const double ratio = 1.002737909;
  struct Case {
    std::int32_t timeSeconds;
    double zeroHour;
    double expected;
  };
  const Case cases[] = {
      {43200, 0.0, 180.0 * ratio},                          // 12:00:00, twelve hours on
      {43199, 0.0, (43199 / 240.0 + 360.0) * ratio - 360.0},  // 11:59:59, next morning
      {0, 0.0, 360.0 * ratio - 360.0},
      {0, -100.0, 360.0 * ratio - 100.0},
      {86399, 100.0, 86399 / 240.0 * ratio + 100.0 - 360.0},
      {5400, 10.0, (22.5 + 360.0) * ratio + 10.0 - 360.0},   // 01:30:00
      {43200, 460.0, 180.0 * ratio + 460.0 - 360.0},
      {43199, 460.0, (43199 / 240.0 + 360.0) * ratio + 460.0 - 720.0},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(meteorSiderealTime(c.timeSeconds, c.zeroHour), c.expected, 1e-9)
        << c.timeSeconds << ' ' << c.zeroHour;
  }
}

TEST(MeteorSiderealTime, ExactlyThreeHundredSixtyIsKept) {
  const double elapsed = 180.0 * 1.002737909;  // at 12:00:00
  EXPECT_EQ(meteorSiderealTime(43200, 360.0 - elapsed), 360.0);
  EXPECT_NEAR(meteorSiderealTime(43200, 360.5 - elapsed), 0.5, 1e-9);
  EXPECT_NEAR(meteorSiderealTime(43200, 720.0 - elapsed), 360.0, 1e-9);
}

}  // namespace
}  // namespace showerid
