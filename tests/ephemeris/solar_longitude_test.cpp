// The solar longitude against values worked out without ERFA (reference_values.py beside this
// file: Meeus's solar theory, good to about 0.01 degrees) and against the seasons.
#include "common/ephemeris/solar_longitude.hpp"

#include <gtest/gtest.h>

#include <erfa.h>
#include <erfam.h>

#include <cmath>
#include <cstdint>

namespace ephemeris {
namespace {

double angularDifference(double a, double b) {
  double d = std::fmod(a - b, 360.0);
  if (d > 180.0) d -= 360.0;
  if (d < -180.0) d += 360.0;
  return d;
}

TEST(SolarLongitude, AgreesWithAnIndependentSolarTheory) {
  struct Case {
    int year, month, day, hour, minute;
    double expected;  // degrees, reference_values.py
  } const cases[] = {
      {2000, 1, 1, 12, 0, 280.3771},  {2000, 3, 20, 7, 35, 0.0040},
      {2000, 6, 21, 1, 48, 90.0013},  {2016, 8, 12, 13, 0, 140.0146},
      {2022, 1, 3, 19, 5, 283.0810},  {2023, 12, 14, 18, 0, 262.1427},
      {2024, 3, 20, 3, 6, 359.6650},  {1995, 8, 12, 22, 0, 139.7805},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.year << "-" << c.month << "-" << c.day << " " << c.hour
                                    << ":" << c.minute);
    const double longitude = solarLongitude(c.year, c.month, c.day, c.hour, c.minute, 0.0);
    EXPECT_GE(longitude, 0.0);
    EXPECT_LT(longitude, 360.0);
    EXPECT_NEAR(angularDifference(longitude, c.expected), 0.0, 0.01);
  }
}

// At the March equinox of 2024 the apparent longitude of the date is 0; on the J2000.0 equinox
// the Sun stands 24.2 years of precession (50.29" a year, 0.338 degrees) short of it, give or
// take the nutation (at most 0.005 degrees).
TEST(SolarLongitude, IsReferredToTheEquinoxOfJ2000) {
  const double longitude = solarLongitude(2024, 3, 20, 3, 6, 0.0);
  EXPECT_NEAR(angularDifference(longitude, -0.338), 0.0, 0.007);
}

TEST(SolarLongitude, TheTwoFormsOfTheTimeAgree) {
  double utc1 = 0.0, utc2 = 0.0;
  ASSERT_EQ(eraDtf2d("UTC", 2022, 1, 3, 19, 5, 30.5, &utc1, &utc2), 0);
  EXPECT_EQ(solarLongitudeUtc(utc1, utc2), solarLongitude(2022, 1, 3, 19, 5, 30.5));
  // The Julian date split differently: the same instant to well under a milli-degree.
  EXPECT_NEAR(solarLongitudeUtc(utc1 + utc2, 0.0), solarLongitude(2022, 1, 3, 19, 5, 30.5), 1e-6);
}

// The aberration takes about 20.5 arcseconds off the geometric longitude.
TEST(SolarLongitude, CarriesTheAnnualAberration) {
  double utc1 = 0.0, utc2 = 0.0, tai1 = 0.0, tai2 = 0.0, tt1 = 0.0, tt2 = 0.0;
  ASSERT_EQ(eraDtf2d("UTC", 2016, 8, 12, 13, 0, 0.0, &utc1, &utc2), 0);
  eraUtctai(utc1, utc2, &tai1, &tai2);
  eraTaitt(tai1, tai2, &tt1, &tt2);
  double heliocentric[2][3], barycentric[2][3];
  eraEpv00(tt1, tt2, heliocentric, barycentric);
  double sun[3] = {-heliocentric[0][0], -heliocentric[0][1], -heliocentric[0][2]};
  double rm[3][3], ecliptic[3];
  eraEcm06(ERFA_DJ00, 0.0, rm);
  eraRxp(rm, sun, ecliptic);
  const double geometric = std::atan2(ecliptic[1], ecliptic[0]) * ERFA_DR2D;
  const double aberration = angularDifference(solarLongitude(2016, 8, 12, 13, 0, 0.0), geometric);
  EXPECT_NEAR(aberration, -0.0056, 0.0003);
}

TEST(SolarLongitude, IsNotANumberForADateThatIsNone) {
  EXPECT_TRUE(std::isnan(solarLongitude(2023, 2, 30, 0, 0, 0.0)));
  EXPECT_TRUE(std::isnan(solarLongitude(2023, 13, 1, 0, 0, 0.0)));
}

}  // namespace
TEST(SolarLongitudeOnDay, IsTheLongitudeOfTheCalendarDateAndTime) {
  struct Case {
    std::int64_t daysSince2000;
    double dayFraction;
    int year, month, day, hour, minute;
  } const cases[] = {
      {0, 0.0, 2000, 1, 1, 0, 0},
      {-1603, 0.75, 1995, 8, 12, 18, 0},
      {8624, 0.5, 2023, 8, 12, 12, 0},
      {6068, 0.25, 2016, 8, 12, 6, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ephemeris::solarLongitudeOnDay(c.daysSince2000, c.dayFraction),
              ephemeris::solarLongitudeUtc(2451544.5 + static_cast<double>(c.daysSince2000),
                                           c.dayFraction));
    EXPECT_NEAR(ephemeris::solarLongitudeOnDay(c.daysSince2000, c.dayFraction),
                ephemeris::solarLongitude(c.year, c.month, c.day, c.hour, c.minute, 0.0), 1e-9)
        << c.year << "-" << c.month << "-" << c.day;
  }
}

}  // namespace ephemeris
