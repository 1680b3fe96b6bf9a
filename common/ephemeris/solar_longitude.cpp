// Solar longitude from ERFA.
//
// Given a UTC instant:
//   1. UTC -> TAI -> TT (eraUtctai, eraTaitt); TT stands in for TDB in the Earth ephemeris,
//      which moves the Sun by far less than a milli-degree.
//   2. The Earth's heliocentric position and barycentric velocity (eraEpv00, AU and AU/day,
//      BCRS axes).  The geometric direction of the Sun is minus the heliocentric position.
//   3. The annual aberration (eraAb) with the Earth's velocity in units of c; it moves the Sun
//      about 20.5 arcseconds (0.0057 degrees) against the Earth's motion, to smaller longitudes.
//   4. Into ecliptic coordinates with eraEcm06 at J2000.0: the mean ecliptic and equinox of
//      J2000.0, so the longitude carries no precession or nutation of the date.
// Reference: IERS Conventions (2010); SOFA/ERFA documentation of the routines named above.
#include "common/ephemeris/solar_longitude.hpp"

#include <erfa.h>
#include <erfam.h>

#include <cmath>
#include <limits>

namespace ephemeris {

double solarLongitudeUtc(double utc1, double utc2) {
  double tai1 = 0.0, tai2 = 0.0, tt1 = 0.0, tt2 = 0.0;
  if (eraUtctai(utc1, utc2, &tai1, &tai2) < 0) return std::numeric_limits<double>::quiet_NaN();
  eraTaitt(tai1, tai2, &tt1, &tt2);

  double heliocentric[2][3], barycentric[2][3];
  eraEpv00(tt1, tt2, heliocentric, barycentric);

  double sunDirection[3];
  double sunDistance = 0.0;  // AU
  double towardsSun[3] = {-heliocentric[0][0], -heliocentric[0][1], -heliocentric[0][2]};
  eraPn(towardsSun, &sunDistance, sunDirection);

  double velocity[3];  // the Earth's barycentric velocity in units of the speed of light
  for (int i = 0; i < 3; ++i) velocity[i] = barycentric[1][i] * (ERFA_AULT / ERFA_DAYSEC);
  const double reciprocalLorentz = std::sqrt(1.0 - eraPm(velocity) * eraPm(velocity));

  double apparent[3];
  eraAb(sunDirection, velocity, sunDistance, reciprocalLorentz, apparent);

  double toEcliptic[3][3];
  eraEcm06(ERFA_DJ00, 0.0, toEcliptic);
  double ecliptic[3];
  eraRxp(toEcliptic, apparent, ecliptic);

  double longitude = std::atan2(ecliptic[1], ecliptic[0]) * ERFA_DR2D;
  if (longitude < 0.0) longitude += 360.0;
  if (longitude >= 360.0) longitude -= 360.0;
  return longitude;
}

double solarLongitudeOnDay(std::int64_t daysSince2000, double dayFraction) {
  constexpr double julianDateOf2000 = 2451544.5;  // 2000 January 1, 0h
  return solarLongitudeUtc(julianDateOf2000 + static_cast<double>(daysSince2000), dayFraction);
}

double solarLongitude(int year, int month, int day, int hour, int minute, double second) {
  double utc1 = 0.0, utc2 = 0.0;
  if (eraDtf2d("UTC", year, month, day, hour, minute, second, &utc1, &utc2) < 0) {
    return std::numeric_limits<double>::quiet_NaN();
  }
  return solarLongitudeUtc(utc1, utc2);
}

}  // namespace ephemeris
