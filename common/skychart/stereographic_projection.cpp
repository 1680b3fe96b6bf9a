// Stereographic projection of the celestial sphere, oblique aspect, centred on any direction.
//
// Given:
//   centreRa, centreDec  the centre of the chart (the zenith), degrees
//   direction            a unit vector of the equatorial sphere (common/sphere)
// Returned:
//   the chart point in horizon radii: r = tan(c / 2) / tan(45 deg) at angular distance c from
//   the centre, so that the horizon (c = 90 deg) is the unit circle; north up, east to the LEFT,
//   as the sky is seen from below (a map of the Earth, seen from above, has east to the right).
//
// Reference: J. P. Snyder, Map Projections - A Working Manual, U.S. Geological Survey
// Professional Paper 1395, 1987, chapter 21, equations (21-2) to (21-4) for the sphere:
//   k = 2 k0 / (1 + sin phi1 sin phi + cos phi1 cos phi cos(lambda - lambda0))
//   x = R k cos phi sin(lambda - lambda0)
//   y = R k (cos phi1 sin phi - sin phi1 cos phi cos(lambda - lambda0))
// with R = 1 and k0 = 1/2.  In vector form, with the centre C and the unit vectors E (east) and
// N (north) of the tangent plane at C: the denominator is 1 + D.C, and the two brackets are D.E
// and D.N.  The vector form needs no right ascension difference and so has no seam at 0h.
#include "common/skychart/stereographic_projection.hpp"

#include <cmath>

namespace skychart {

StereographicProjection projectionCentredOn(double centreRa, double centreDec) {
  const double ra = centreRa * sphere::radiansPerDegree;
  const double dec = centreDec * sphere::radiansPerDegree;
  StereographicProjection projection;
  projection.centre = sphere::unitVector(ra, dec);
  // d/d(ra) of unitVector, normalised: the direction of growing right ascension.
  projection.east = {std::cos(ra), -std::sin(ra), 0.0};
  // d/d(dec) of unitVector: towards the north pole (at a pole, along the meridian of centreRa).
  projection.north = {-std::sin(dec) * std::sin(ra), -std::sin(dec) * std::cos(ra), std::cos(dec)};
  projection.limitCosine = std::cos(projectionLimitDegrees * sphere::radiansPerDegree);
  return projection;
}

std::optional<PlanePoint> project(const StereographicProjection& projection,
                                  const sphere::Vector3& direction) {
  const double cosine = sphere::dot(direction, projection.centre);
  if (!(cosine >= projection.limitCosine)) return std::nullopt;
  const double scale = 1.0 / (1.0 + cosine);
  return PlanePoint{-sphere::dot(direction, projection.east) * scale,
                    sphere::dot(direction, projection.north) * scale};
}

}  // namespace skychart
