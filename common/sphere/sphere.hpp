// Directions on the celestial sphere as unit vectors of three doubles.
#pragma once

#include <array>

namespace sphere {

using Vector3 = std::array<double, 3>;

// The one degree factor of the whole system: degrees * radiansPerDegree = radians.
inline constexpr double radiansPerDegree = 0.01745329252;

// (cos lat * sin lon, cos lat * cos lon, sin lat); both arguments in radians.
Vector3 unitVector(double longitude, double latitude);

// (a1*b1 + a2*b2) + a3*b3
double dot(const Vector3& a, const Vector3& b);

struct UnitNormal {
  Vector3 c{};    // the normalised cross product a x b, or the zero vector
  double s = 0.0; // length of a x b before normalising
};
UnitNormal unitNormal(const Vector3& a, const Vector3& b);

// Angle between two unit vectors, degrees, 0 to 180.
double angleBetween(const Vector3& a, const Vector3& b);

// An angle in degrees brought into 0 <= x < 360: 360 itself, and a tiny negative angle whose
// sum with 360 rounds to 360, give 0; -0 gives +0; NaN and the infinities give NaN.
double reducedDegrees(double degrees);

}  // namespace sphere
