// The trail of one meteor on the sky.

#include "showerid/association/trail_geometry.hpp"

#include <cmath>

namespace showerid {

// Given:
//   observation  trail ends (right ascension, declination), local sidereal time and site
//                latitude, all in degrees
// Returned:
//   B, E and the zenith Z as unit vectors
MeteorDirections meteorDirections(const MeteorObservation& observation) {
  const double f = sphere::radiansPerDegree;
  MeteorDirections directions;
  directions.begin = sphere::unitVector(observation.beginRa * f, observation.beginDec * f);
  directions.end = sphere::unitVector(observation.endRa * f, observation.endDec * f);
  directions.zenith = sphere::unitVector(observation.siderealTime * f, observation.latitude * f);
  return directions;
}

bool bothEndsAboveHorizon(const MeteorDirections& directions) {
  if (!(sphere::dot(directions.begin, directions.zenith) > 0.0)) return false;
  return sphere::dot(directions.end, directions.zenith) > 0.0;
}

namespace {

// (B + E) / |B + E| with |x| = sqrt((x1^2 + x2^2) + x3^2).  Ends that pass the horizon test are
// never antipodal (E = -B would give E.Z = -(B.Z)), so the sum is not the zero vector.
sphere::Vector3 midpointOf(const sphere::Vector3& b, const sphere::Vector3& e) {
  sphere::Vector3 sum{b[0] + e[0], b[1] + e[1], b[2] + e[2]};
  const double length = std::sqrt((sum[0] * sum[0] + sum[1] * sum[1]) + sum[2] * sum[2]);
  for (double& component : sum) component = component / length;
  return sum;
}

// The arc from B to E, degrees, from the sine sN and the cosine B.E of the arc.  Up to 90
// degrees (B.E > 0) it is arctan(sN / (B.E)); from 90 degrees on (B.E <= 0) the one-argument
// arctangent would fold the arc back below zero, so it is atan2(sN, B.E), the true length of
// 90 to 180 degrees, and such a trail is treated as a moving meteor.  Equal ends give 0.
double trailArc(double sineOfArc, double cosineOfArc) {
  if (cosineOfArc > 0.0) return std::atan(sineOfArc / cosineOfArc) / sphere::radiansPerDegree;
  return std::atan2(sineOfArc, cosineOfArc) / sphere::radiansPerDegree;
}

}  // namespace

// Given:
//   directions  B, E and Z, both ends above the horizon
// Returned:
//   M, N (oriented by the motion from B to E), zM = angle(M, Z) in degrees and the trail
//   length in degrees
TrailGeometry trailGeometry(const MeteorDirections& directions) {
  TrailGeometry trail;
  trail.ends = directions;
  const sphere::Vector3& b = directions.begin;
  const sphere::Vector3& e = directions.end;
  trail.midpoint = midpointOf(b, e);
  trail.midpointZenithDistance = sphere::angleBetween(trail.midpoint, directions.zenith);
  const sphere::UnitNormal normal = sphere::unitNormal(b, e);
  trail.pole = normal.c;
  trail.trailLength = trailArc(normal.s, sphere::dot(b, e));
  return trail;
}

}  // namespace showerid
