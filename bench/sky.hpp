// Directions on the sky and the observer's clock for the input generator.
//
// Directions are unit vectors (cos dec sin ra, cos dec cos ra, sin dec), the form showerid uses,
// and the sidereal time of a meteor follows the same steps as showerid's driver, so that a
// generated trail that is above the horizon here is above the horizon there too.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>

namespace bench {

using Vec3 = std::array<double, 3>;

inline constexpr double radiansPerDegree = 0.01745329252;

inline Vec3 directionOf(double raDegrees, double decDegrees) {
  const double ra = raDegrees * radiansPerDegree;
  const double dec = decDegrees * radiansPerDegree;
  return {std::cos(dec) * std::sin(ra), std::cos(dec) * std::cos(ra), std::sin(dec)};
}

inline double dot(const Vec3& a, const Vec3& b) { return (a[0] * b[0] + a[1] * b[1]) + a[2] * b[2]; }

inline Vec3 cross(const Vec3& a, const Vec3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

inline Vec3 normalised(const Vec3& a) {
  const double length = std::sqrt(dot(a, a));
  return {a[0] / length, a[1] / length, a[2] / length};
}

// a * cos(angle) + b * sin(angle): a step of `angle` radians from a towards the unit vector b
// that is perpendicular to it.
inline Vec3 along(const Vec3& a, const Vec3& b, double angle) {
  const double c = std::cos(angle);
  const double s = std::sin(angle);
  return {a[0] * c + b[0] * s, a[1] * c + b[1] * s, a[2] * c + b[2] * s};
}

struct RaDec {
  double ra = 0.0;   // degrees, 0 to 360
  double dec = 0.0;  // degrees
};

inline RaDec raDecOf(const Vec3& v) {
  const double z = v[2] > 1.0 ? 1.0 : (v[2] < -1.0 ? -1.0 : v[2]);
  double ra = std::atan2(v[0], v[1]) / radiansPerDegree;
  if (ra < 0.0) ra += 360.0;
  return {ra, std::asin(z) / radiansPerDegree};
}

// Days from 1 January 2000 to the given date (negative before it).
inline std::int32_t daysSince2000(std::int32_t year, std::int32_t month, std::int32_t day) {
  return 367 * year - (7 * (year + (month + 9) / 12)) / 4 + (275 * month) / 9 + day - 730531;
}

// Day of the year of a date in a common year, 1 January = 1.
inline std::int32_t nightDayNumber(std::int32_t month, std::int32_t day) {
  return 367 - (7 * ((month + 9) / 12 + 1)) / 4 + (275 * month) / 9 + day - 396;
}

// Greenwich mean sidereal time in seconds at T days from 2000 January 1, 12h UT.
inline double greenwichSiderealSeconds(double t) {
  double x = (6.9789e-11 * t + 236.5553679087) * t + 24110.54841;
  const auto wholeDays = static_cast<std::int32_t>(x / 86400.0);
  x = x - 86400.0 * wholeDays;
  const auto wholeT = static_cast<std::int32_t>(t);
  x = x + (t - wholeT + 0.5) * 86400.0;
  while (x >= 86400.0) x -= 86400.0;
  while (x < 0.0) x += 86400.0;
  return x;
}

// Local sidereal time of the station at 0h UT of the evening date, degrees, not reduced.
inline double zeroHourSiderealTime(std::int32_t days, std::int32_t longitudeSeconds) {
  return (greenwichSiderealSeconds(days - 0.5) + longitudeSeconds / 15.0) / 240.0;
}

// Local sidereal time of a meteor seen at `timeSeconds` UT (times before noon belong to the
// morning after the evening date), degrees.
inline double meteorSiderealTime(std::int32_t timeSeconds, double zeroHour) {
  double t = timeSeconds / 240.0;
  if (timeSeconds < 43200) t = t + 360.0;
  double u = t * 1.002737909 + zeroHour;
  while (u > 360.0) u -= 360.0;
  return u;
}

}  // namespace bench
