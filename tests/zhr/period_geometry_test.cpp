// The astronomy of a counting period: the night and return it belongs to, and the sidereal
// time, zenith attraction and solar longitude it takes, against the association's own values
// and ERFA's.
#include <gtest/gtest.h>

#include <cmath>

#include "common/ephemeris/solar_longitude.hpp"
#include "common/sphere/sphere.hpp"
#include "showerid/association/radiant_evaluation.hpp"
#include "showerid/association/trail_geometry.hpp"
#include "showerid/catalogue/night_radiants.hpp"
#include "showerid/report/calendar.hpp"
#include "showerid/report/sidereal_time.hpp"
#include "zhr/rates/period_geometry.hpp"
#include "zhr/rates/periods.hpp"
#include "zhr/input/utc_time.hpp"

namespace zhr {
namespace {

// Checks the clock and sky arithmetic behind a counting period by setting it beside reference
// values: dates and nights against tables worked by hand, sidereal time and zenith attraction
// against showerid's own functions, solar longitude against the ephemeris library. Times run as
// seconds from 2000-01-01 00:00, negative before it, and the helper here builds them from calendar
// fields without any range check. Expected values for times therefore do not pass through
// parseUtcTime, which is itself under test. Where the two sides should do identical arithmetic the
// comparison is exact; elsewhere a tolerance is given.
double at(int year, int month, int day, int hour, int minute, double second) {
  return static_cast<double>(showerid::daysSince2000(year, month, day)) * 86400.0 + hour * 3600.0 +
         minute * 60.0 + second;
}

TEST(UtcTime, ParsedForms) {
  struct Case {
    const char* text;
    bool valid;
    // Compared for valid texts; the 0.0 in the refused rows is a filler.
    double seconds;
  };
  const Case cases[] = {
      {"2000-01-01 00:00:00", true, 0.0},
      {"2022-01-03 19:00:00", true, at(2022, 1, 3, 19, 0, 0)},
      {" 2016-08-12 23:59:59 ", true, at(2016, 8, 12, 23, 59, 59)},
      {"2016-12-31 23:59:60", true, at(2017, 1, 1, 0, 0, 0)},  // a leap second, as exported
      {"2020-02-29 01:00:00", true, at(2020, 2, 29, 1, 0, 0)},
      {"1901-01-01 00:00:00", true, at(1901, 1, 1, 0, 0, 0)},
      {"2021-02-29 01:00:00", false, 0.0},
      {"1900-02-28 01:00:00", false, 0.0},
      {"2100-01-01 00:00:00", false, 0.0},
      {"2016-08-12 24:00:00", false, 0.0},
      {"2016-08-12 12:60:00", false, 0.0},
      {"2016-8-12 12:00:00", false, 0.0},
      {"2016-08-12T12:00:00", false, 0.0},
      {"2016-08-12 12:00", false, 0.0},
      {"", false, 0.0},
  };
  for (const Case& c : cases) {
    const std::optional<std::int64_t> seconds = parseUtcTime(c.text);
    // Has to be an ASSERT: a valid text that failed to parse would otherwise be dereferenced as an
    // empty optional two lines on.
    ASSERT_EQ(seconds.has_value(), c.valid) << c.text;
    if (c.valid) {
      EXPECT_EQ(static_cast<double>(*seconds), c.seconds) << c.text;
    }
  }
}

// A round trip from date to text to seconds and back through dayOf and calendarDateOf. Years
// before 2000 give negative day numbers, so the conversion is tried on both sides of day 0.
TEST(UtcTime, CalendarDatesOfEveryDayAgreeWithTheDayCount) {
  for (int year = firstYear; year <= lastYear; ++year) {
    for (int month = 1; month <= 12; ++month) {
      for (int day = 1; day <= 31; ++day) {
        // Month and day are padded to two digits because the parser refuses forms such as
        // 2016-8-12.
        const std::string text = std::to_string(year) + "-" + (month < 10 ? "0" : "") +
                                 std::to_string(month) + "-" + (day < 10 ? "0" : "") +
                                 std::to_string(day) + " 00:00:00";
        const std::optional<std::int64_t> seconds = parseUtcTime(text);
        // The loop offers 31 days for each month and leaves it to the parser to refuse dates such
        // as 31 April, which are passed over here.
        if (!seconds) continue;
        const CalendarDate date = calendarDateOf(dayOf(static_cast<double>(*seconds)));
        ASSERT_EQ(date.year, year) << text;
        ASSERT_EQ(date.month, month) << text;
        ASSERT_EQ(date.day, day) << text;
      }
    }
  }
}

// Half a minute rounds up, and the carry may run through hour and day: 23:59:30 becomes 00:00 of
// the next date. The 1999 case is -3600 seconds, where the day must be found by rounding down to
// -1; cutting towards zero would give 2000-01-01.
TEST(UtcTime, MinutesRounded) {
  EXPECT_EQ(minuteText(at(2016, 8, 12, 23, 59, 29.9)), "2016-08-12 23:59");
  EXPECT_EQ(minuteText(at(2016, 8, 12, 23, 59, 30)), "2016-08-13 00:00");
  EXPECT_EQ(minuteText(at(1999, 12, 31, 23, 0, 0)), "1999-12-31 23:00");
}

// The date changes at noon UT, with noon itself counted to the new evening. The case half a second
// before noon fails if the time is rounded to whole seconds first, and the one on 1 January has to
// step back over the year's end.
TEST(PeriodGeometry, TheNightBeginsTheEveningBefore) {
  struct Case {
    double seconds;
    int year, month, day;
  };
  const Case cases[] = {
      {at(2016, 8, 13, 2, 0, 0), 2016, 8, 12},
      {at(2016, 8, 12, 12, 0, 0), 2016, 8, 12},
      {at(2016, 8, 12, 11, 59, 59.5), 2016, 8, 11},
      {at(2023, 1, 1, 3, 0, 0), 2022, 12, 31},
  };
  for (const Case& c : cases) {
    const CalendarDate date = eveningDateAt(c.seconds);
    EXPECT_EQ(date.year, c.year);
    EXPECT_EQ(date.month, c.month);
    EXPECT_EQ(date.day, c.day) << c.seconds;
  }
}

// The sidereal time of a period's middle is the one showerid gives a meteor of a report whose
// night has the same evening date, to the last bit.
TEST(PeriodGeometry, SiderealTimeIsTheAssociations) {
  struct Case {
    int year, month, day;          // evening date
    std::int32_t timeSeconds;      // clock time of the meteor, UT
    // In seconds of arc: 14 * 3600 + 47 * 60 = 53220, which divided by 3600 gives the 14.783
    // degrees passed to localSiderealTime.
    std::int32_t longitudeSeconds;
  };
  const Case cases[] = {
      {1995, 8, 12, 21 * 3600 + 53 * 60, 14 * 3600 + 47 * 60},
      {1995, 8, 12, 2 * 3600 + 30 * 60, 14 * 3600 + 47 * 60},  // the morning after
      {2016, 8, 11, 23 * 3600, -(5 * 3600 + 12 * 60)},
      {2022, 12, 31, 12 * 3600, 179 * 3600},
      {2023, 1, 3, 11 * 3600 + 59 * 60 + 59, -(179 * 3600)},
  };
  for (const Case& c : cases) {
    const double zeroHour = showerid::zeroHourSiderealTime(
        showerid::daysSince2000(c.year, c.month, c.day), c.longitudeSeconds);
    const double expected = showerid::meteorSiderealTime(c.timeSeconds, zeroHour);
    const double evening = at(c.year, c.month, c.day, 0, 0, 0);
    // The association takes a bare clock time with the evening date, while localSiderealTime takes
    // a running count, so times before noon need a day added. 02:30 is 9000 s and lands on 13
    // August; 12:00 is exactly 43200 s and stays on the evening date.
    const double seconds = evening + c.timeSeconds + (c.timeSeconds < 43200 ? 86400.0 : 0.0);
    EXPECT_EQ(localSiderealTime(seconds, c.longitudeSeconds / 3600.0), expected)
        << c.year << "-" << c.month << "-" << c.day << " " << c.timeSeconds;
  }
}

// The association's worked example (site latitude 50, sidereal time 45) and its limiting cases:
// the same zenith distance and correction from the step alone as from the whole radiant test.
TEST(PeriodGeometry, ZenithAttractionIsTheAssociations) {
  const double f = sphere::radiansPerDegree;
  // The zenith's right ascension is the local sidereal time and its declination the site's
  // latitude.
  const sphere::Vector3 zenith = sphere::unitVector(45.0 * f, 50.0 * f);
  struct Case {
    // All in degrees but the velocity, with corrected = z - dz: 65.270 - 1.909 = 63.361. Each is
    // rounded by itself, so the third row differs by 0.001 from its own difference.
    double ra, dec, velocity, z, dz, corrected;
  };
  const Case cases[] = {
      {46.0, 58.0, 59.0, 8.021, 0.073, 7.948},
      {120.0, 20.0, 35.0, 65.270, 1.909, 63.361},
      {20.0, 60.0, 30.0, 17.313, 0.630, 16.682},
  };
  // evaluateRadiant needs a trail, so one is made up and shared by the cases; zenithAttraction
  // takes none, and the zenith values must not depend on it.
  showerid::MeteorDirections ends{sphere::unitVector(30.0 * f, 45.0 * f),
                           sphere::unitVector(22.45 * f, 34.48 * f), zenith};
  const showerid::TrailGeometry trail = showerid::trailGeometry(ends);
  for (const Case& c : cases) {
    showerid::NightRadiant radiant;
    radiant.direction = sphere::unitVector(c.ra * f, c.dec * f);
    radiant.velocity = c.velocity;
    const showerid::ZenithAttraction step = showerid::zenithAttraction(radiant.direction, zenith, c.velocity);
    EXPECT_NEAR(step.zenithDistance / f, c.z, 0.0005) << c.ra;
    EXPECT_NEAR(step.zenithCorrection / f, c.dz, 0.0005) << c.ra;
    // Already in degrees, unlike the two fields above, which are radians and are divided by f.
    EXPECT_NEAR(step.correctedZenithDistance, c.corrected, 0.0005) << c.ra;
    const showerid::RadiantEvaluation whole = showerid::evaluateRadiant(trail, radiant);
    EXPECT_EQ(whole.correctedZenithDistance, step.correctedZenithDistance) << c.ra;
    EXPECT_EQ(whole.zenithCorrection, step.zenithCorrection) << c.ra;
  }
  // A radiant 20 degrees below the horizon: slow meteors lift it above, fast ones do not.
  const sphere::Vector3 pole = sphere::unitVector(0.0, 90.0 * f);
  // With the pole as zenith, declination equals elevation, so this radiant has a zenith distance
  // of 110 degrees. Less 25.56 that is 84.44, above the horizon; less 1.04 it is 108.96, still
  // below.
  const sphere::Vector3 low = sphere::unitVector(0.0, -20.0 * f);
  EXPECT_NEAR(showerid::zenithAttraction(low, pole, 14.0).zenithCorrection / f, 25.56, 0.005);
  EXPECT_NEAR(showerid::zenithAttraction(low, pole, 70.0).zenithCorrection / f, 1.04, 0.005);
  // In the zenith: no correction.
  EXPECT_EQ(showerid::zenithAttraction(pole, pole, 40.0).correctedZenithDistance, 0.0);
}

TEST(PeriodGeometry, SolarLongitudeIsErfas) {
  struct Case {
    int year, month, day, hour, minute;
    double second;
  };
  const Case cases[] = {{2016, 8, 12, 13, 0, 0.0}, {2023, 1, 4, 3, 40, 30.5},
                        {2021, 3, 20, 9, 37, 0.0}, {1995, 12, 14, 23, 59, 59.5}};
  for (const Case& c : cases) {
    const double expected = ephemeris::solarLongitude(c.year, c.month, c.day, c.hour, c.minute, c.second);
    // The Sun moves about 1.1e-5 degrees a second, so 1e-9 degrees is about 0.1 ms. Losing the
    // half second of the 30.5 or 59.5 cases would shift the result by some 6e-6 degrees and fail.
    EXPECT_NEAR(solarLongitudeAt(at(c.year, c.month, c.day, c.hour, c.minute, c.second)), expected, 1e-9);
  }
}

// Returns: the year in which the middle of the activity period holding the night lies.
TEST(PeriodGeometry, ReturnYears) {
  const auto entry = [](int startMonth, int startDay, int endMonth, int endDay) {
    showerid::ShowerEntry shower;
    shower.activityStart = static_cast<std::int16_t>(showerid::catalogueDayNumber(startMonth, startDay));
    int end = showerid::catalogueDayNumber(endMonth, endDay);
    // A period running over New Year ends on a smaller day number than it starts; adding 365 keeps
    // the end after the start, so that the middle between them falls inside the period.
    if (end < shower.activityStart) end += 365;
    shower.activityEnd = static_cast<std::int16_t>(end);
    return shower;
  };
  const showerid::ShowerEntry quadrantids = entry(12, 28, 1, 12);
  const showerid::ShowerEntry perseids = entry(7, 17, 8, 24);
  const showerid::ShowerEntry leoMinorids = entry(12, 5, 2, 4);  // middle in early January
  const showerid::ShowerEntry ursids = entry(12, 17, 12, 26);
  struct Case {
    const char* name;
    const showerid::ShowerEntry* shower;
    int year, month, day;  // evening date
    // Differs from the evening's year when the middle lies beyond New Year: 28 December to 12
    // January has its middle about 4 January, so the night of 28 December 2022 belongs to the 2023
    // return.
    int expected;
  };
  const Case cases[] = {
      {"Quadrantids, early January", &quadrantids, 2023, 1, 3, 2023},
      {"Quadrantids, 31 December", &quadrantids, 2022, 12, 31, 2023},
      {"Quadrantids, 28 December", &quadrantids, 2022, 12, 28, 2023},
      {"Perseids", &perseids, 2016, 8, 12, 2016},
      {"Leo Minorids in December", &leoMinorids, 2022, 12, 10, 2023},
      {"Leo Minorids in February", &leoMinorids, 2023, 2, 1, 2023},
      {"Ursids", &ursids, 2022, 12, 22, 2022},
  };
  for (const Case& c : cases) {
    const std::int32_t night = showerid::nightDayNumber(c.month, c.day);
    const showerid::Activity activity = showerid::activityOn(*c.shower, night);
    // returnYear works from the activity found for this night, so a night outside the period stops
    // the test before it is asked.
    ASSERT_TRUE(activity.active) << c.name;
    EXPECT_EQ(returnYear(*c.shower, activity, night, c.year), c.expected) << c.name;
  }
}

}  // namespace
}  // namespace zhr
