/*
 * Turns a day count and a station longitude into sidereal time in degrees at 0h, which
 * meteorSiderealTime then carries forward to the clock time of a meteor.
 */
#include "showerid/report/sidereal_time.hpp"

#include <cmath>

namespace showerid {

namespace {

constexpr double secondsPerDay = 86400.0;
constexpr double noonSeconds = 43200.0;
constexpr double siderealPerSolar = 1.002737909;

}  // namespace

double greenwichSiderealSeconds(double daysFrom2000Noon) {
  const double t = daysFrom2000Noon;
  double x = (6.9789e-11 * t + 236.5553679087) * t + 24110.54841;
  // The integer parts are taken in double precision: the same whole numbers, defined for any T.
  const double wholeDays = std::trunc(x / secondsPerDay);
  x = x - secondsPerDay * wholeDays;
  const double wholeT = std::trunc(t);
  // At 0h T ends in a half: T = 0.5 adds a whole day here and T = -0.5 adds nothing, a difference
  // the loops below remove.
  x = x + (t - wholeT + 0.5) * secondsPerDay;
  while (x >= secondsPerDay) x -= secondsPerDay;
  while (x < 0) x += secondsPerDay;
  return x;
}

double zeroHourSiderealTime(std::int32_t daysSince2000, double longitudeSeconds) {
  const double longitudeTimeSeconds = longitudeSeconds / 15.0;
  return (greenwichSiderealSeconds(daysSince2000 - 0.5) + longitudeTimeSeconds) / 240.0;
}

double meteorSiderealTime(double timeSeconds, double zeroHourSiderealTime) {
  double t = timeSeconds / 240.0;
  // Added before the scaling, because the extra day itself gains 360 * 0.002737909, about 0.986
  // degrees.
  if (timeSeconds < noonSeconds) t = t + 360.0;
  double u = t * siderealPerSolar + zeroHourSiderealTime;
  while (u > 360.0) u -= 360.0;
  return u;
}

}  // namespace showerid
