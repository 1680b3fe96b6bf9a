// Height, distance, angular speed and angular length of a meteor of a shower.

#include "showerid/association/expected_trail.hpp"

#include <cmath>
#include <limits>

#include "common/sphere/sphere.hpp"

namespace showerid {

namespace {

constexpr double heightScale = 17.0;      // km per (km/s)^(1/3)
constexpr double heightBase = 37.0;       // km
constexpr double earthRadius = 6378.0;    // km
constexpr double lengthScale = 22.0;      // km, trail length in the zenith at 100 km
constexpr double referenceRange = 100.0;  // km
constexpr double smallestArcCosine = 0.00001;  // stands in for sqrt(1 - x^2) once |x| passes 1

// cos(lambda) of the expected arc from its sine x.  At x >= 1 (and below -1) the square root has
// no value; a small cosine of the sign of x keeps the arc at about +-90 degrees.
double arcCosine(double x) {
  if (x >= 1.0) return smallestArcCosine;
  if (x < -1.0) return -smallestArcCosine;
  return std::sqrt(1.0 - x * x);
}

}  // namespace

// Returned:
//   h      = 17 v^(1/3) + 37
//   d      = sqrt(((6378 h) 2 + c^2) + h^2) - c with c = 6378 cos zM: the distance to the point
//            at height h in the direction of zenith distance zM over a sphere of 6378 km
//   speed  = sin D (1/d) v, in degrees per second
//   lambda = arctan(x / sqrt(1 - x^2)), x = sin D Lkm / e, of the trail length in kilometres
//            Lkm = (log10(d/100) + 1) 22 (cos z')^(-1/2), seen at the distance
//            e = sqrt((d - 2 Lkm sin zM) d + Lkm^2)
ExpectedTrail expectedTrail(double velocity, double midpointZenithDistance,
                            double correctedZenithDistance, double radiantDistance) {
  const double f = sphere::radiansPerDegree;
  const double v = velocity;
  ExpectedTrail expected;

  const MeteorRange range = meteorRange(v, midpointZenithDistance);
  const double d = range.slantRange;
  expected.height = range.height;
  expected.slantRange = d;
  expected.angularSpeed = expectedAngularSpeed(v, d, radiantDistance);

  const double sinD = std::sin(radiantDistance * f);

  const double zenithLength = lengthScale * std::pow(std::cos(correctedZenithDistance * f), -0.5);
  const double lengthKm = (std::log10(d / referenceRange) + 1.0) * zenithLength;
  const double e = std::sqrt((d - 2.0 * lengthKm * std::sin(midpointZenithDistance * f)) * d +
                             lengthKm * lengthKm);
  const double x = sinD * lengthKm / e;
  expected.arcLength = std::atan(x / arcCosine(x)) / f;
  return expected;
}

// Returned:
//   h = 17 v^(1/3) + 37 and d = sqrt(((6378 h) 2 + c^2) + h^2) - c with c = 6378 cos zM
MeteorRange meteorRange(double velocity, double midpointZenithDistance) {
  const double f = sphere::radiansPerDegree;
  const double v = velocity;
  const double h = heightScale * std::pow(v, 1.0 / 3.0) + heightBase;
  const double c = earthRadius * std::cos(midpointZenithDistance * f);
  const double d = std::sqrt(((earthRadius * h) * 2.0 + c * c) + h * h) - c;
  return {h, d};
}

// Returned:
//   sin D (1/d) v, in degrees per second
double expectedAngularSpeed(double velocity, double slantRange, double radiantDistance) {
  const double f = sphere::radiansPerDegree;
  const double sinD = std::sin(radiantDistance * f);
  return sinD * (1.0 / slantRange) * velocity / f;
}

std::int32_t nearestInteger(double value) {
  constexpr double highest = static_cast<double>(std::numeric_limits<std::int32_t>::max());
  constexpr double lowest = static_cast<double>(std::numeric_limits<std::int32_t>::min());
  if (std::isnan(value) || value >= highest) return std::numeric_limits<std::int32_t>::max();
  if (value <= lowest) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(std::lround(value));
}

}  // namespace showerid
