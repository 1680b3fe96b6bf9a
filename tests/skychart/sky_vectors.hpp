// Directions for the chart tests, in degrees.
#pragma once

#include <cmath>

#include "common/sphere/sphere.hpp"

namespace skychart::charttest {

inline sphere::Vector3 direction(double ra, double dec) {
  return sphere::unitVector(ra * sphere::radiansPerDegree, dec * sphere::radiansPerDegree);
}

inline double raOf(const sphere::Vector3& v) {
  const double ra = std::atan2(v[0], v[1]) / sphere::radiansPerDegree;
  return ra < 0.0 ? ra + 360.0 : ra;
}

inline double decOf(const sphere::Vector3& v) {
  return std::asin(std::fmax(-1.0, std::fmin(1.0, v[2]))) / sphere::radiansPerDegree;
}

inline double lengthOf(const sphere::Vector3& v) { return std::sqrt(sphere::dot(v, v)); }

// The point `distance` degrees from `from` in the direction of position angle `angle` degrees
// (0 north, 90 east).
inline sphere::Vector3 offset(const sphere::Vector3& from, double angle, double distance) {
  // East: from x pole; north: east x from (at a pole, along the meridian of 0h).
  sphere::UnitNormal east = sphere::unitNormal(from, {0.0, 0.0, 1.0});
  if (!(east.s > 0.0)) east.c = {1.0, 0.0, 0.0};
  const sphere::Vector3 e = east.c;
  const sphere::Vector3 n{e[1] * from[2] - e[2] * from[1], e[2] * from[0] - e[0] * from[2],
                          e[0] * from[1] - e[1] * from[0]};
  const double a = angle * sphere::radiansPerDegree, d = distance * sphere::radiansPerDegree;
  sphere::Vector3 result{};
  for (int i = 0; i < 3; ++i)
    result[i] = from[i] * std::cos(d) + (n[i] * std::cos(a) + e[i] * std::sin(a)) * std::sin(d);
  return result;
}

}  // namespace skychart::charttest
