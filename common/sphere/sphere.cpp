// Directions on the celestial sphere as unit vectors of three doubles.
//
// Every sum below is formed in the order written: results are printed to one decimal and the
// order of the floating-point operations decides the last digit in borderline cases.

#include "common/sphere/sphere.hpp"

#include <algorithm>
#include <cmath>

namespace sphere {

// Given:
//   longitude  right ascension (or local sidereal time), radians
//   latitude   declination (or geographic latitude), radians
// Returned:
//   (cos lat * sin lon, cos lat * cos lon, sin lat): the second component points to longitude 0
//   on the equator, the first to longitude 90 degrees, the third to the pole.
Vector3 unitVector(double longitude, double latitude) {
  const double cosLatitude = std::cos(latitude);
  return {cosLatitude * std::sin(longitude), cosLatitude * std::cos(longitude), std::sin(latitude)};
}

// (a1*b1 + a2*b2) + a3*b3
double dot(const Vector3& a, const Vector3& b) { return (a[0] * b[0] + a[1] * b[1]) + a[2] * b[2]; }

// Given:
//   a, b  vectors, not necessarily of unit length
// Returned:
//   c     a x b divided by its length, or the zero vector when a and b are parallel (or one is 0)
//   s     the length of a x b before dividing (0 for parallel vectors); for unit vectors the sine
//         of the angle between them
UnitNormal unitNormal(const Vector3& a, const Vector3& b) {
  UnitNormal normal;
  Vector3& c = normal.c;
  c[0] = a[1] * b[2] - a[2] * b[1];
  c[1] = a[2] * b[0] - a[0] * b[2];
  c[2] = a[0] * b[1] - a[1] * b[0];
  const double squaredLength = (c[1] * c[1] + c[2] * c[2]) + c[0] * c[0];
  if (!(squaredLength > 0.0)) {
    normal.c = Vector3{};
    normal.s = 0.0;
    return normal;
  }
  normal.s = std::sqrt(squaredLength);
  for (double& component : c) component = component / normal.s;
  return normal;
}

// Given:
//   a, b  unit vectors
// Returned:
//   the angle between them, degrees, 0 to 180
//
// The dot product of two unit vectors can come out a hair beyond +-1 by rounding; it is limited
// to -1 to 1 first, so that the square root always has a real value.
double angleBetween(const Vector3& a, const Vector3& b) {
  const double cosine = std::clamp(dot(a, b), -1.0, 1.0);
  return std::atan2(std::sqrt(1.0 - cosine * cosine), cosine) / radiansPerDegree;
}

}  // namespace sphere
