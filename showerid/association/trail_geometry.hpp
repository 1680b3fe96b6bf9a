// The trail of one meteor on the sky: its ends, the zenith of the site, and the great circle
// of the trail.
#pragma once

#include "showerid/association/associate_meteor.hpp"
#include "common/sphere/sphere.hpp"

namespace showerid {

struct MeteorDirections {
  sphere::Vector3 begin{};   // B, begin point of the trail
  sphere::Vector3 end{};     // E, end point of the trail
  sphere::Vector3 zenith{};  // Z, right ascension = local sidereal time, declination = site latitude
};

// The unit vectors of the trail ends and of the zenith at the time of the meteor.
MeteorDirections meteorDirections(const MeteorObservation& observation);

// True when both trail ends stand strictly above the horizon (B.Z > 0 and E.Z > 0); E.Z is
// formed only when B.Z > 0.
bool bothEndsAboveHorizon(const MeteorDirections& directions);

struct TrailGeometry {
  MeteorDirections ends;
  sphere::Vector3 midpoint{};                   // M, (B + E) / |B + E|
  sphere::Vector3 pole{};                       // N, pole of the trail's great circle, B to E
  double midpointZenithDistance = 0.0;  // zM, degrees
  double trailLength = 0.0;             // l, degrees; 0 for a stationary meteor
};

// The midpoint, pole, midpoint zenith distance and length of a trail whose ends are above the
// horizon.
TrailGeometry trailGeometry(const MeteorDirections& directions);

}  // namespace showerid
