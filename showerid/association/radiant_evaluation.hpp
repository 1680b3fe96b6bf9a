// One radiant of the night tested against one meteor trail: the radiant's zenith distance and
// its correction for the Earth's attraction, the corrected radiant, its distances from the
// trail and the acceptance rules.
#pragma once

#include <array>

#include "common/sphere/sphere.hpp"
#include "showerid/association/trail_geometry.hpp"
#include "showerid/catalogue/night_radiants.hpp"

namespace showerid {

// Association radius, degrees, by radius class 0, 1 and 2.
inline constexpr std::array<double, 3> associationRadius{14.0, 20.0, 30.0};

enum class RadiantVerdict {
  Accepted,
  Rejected,           // the distance rules of the association radius refuse the meteor
  TooLow,             // the radiant stands more than 30 degrees below the horizon
  Set,                // the corrected zenith distance is 90 degrees or more
  FarFromTrailCircle, // the radiant lies more than about 84.3 degrees from the trail's circle
  NoRadius,           // a radius class other than 0, 1 or 2
};

struct RadiantEvaluation {
  RadiantVerdict verdict = RadiantVerdict::Rejected;
  double zenithDistance = 0.0;           // z, radians, 0 to pi
  double zenithCorrection = 0.0;         // delta z, radians
  double correctedZenithDistance = 0.0;  // z' = (z - delta z) in degrees
  sphere::Vector3 correctedDirection{};          // R'
  double radiantDistance = 0.0;          // D, degrees, from R' to the trail's midpoint
  double pathDistance = 0.0;             // p, degrees, from R' to the trail's great circle
  double beginOffset = 0.0;              // b, degrees, foot point behind the begin point > 0
  double directionAngle = 0.0;           // psi, degrees, 0 = straight away from the radiant
  sphere::Vector3 footPoint{};           // F, the point of the trail's circle nearest R' (for a
                                         // stationary meteor: the meteor itself)
};

// Steps (a) to (e) of the association for one radiant direction: the altitude check, the zenith
// distance and its correction for the Earth's attraction (zenithAttraction), the set check and
// the corrected radiant.
enum class AttractionVerdict {
  Attracted,  // R' is filled
  TooLow,     // the radiant stands more than 30 degrees below the horizon
  Set,        // the corrected zenith distance is 90 degrees or more
};

struct AttractedRadiant {
  AttractionVerdict verdict = AttractionVerdict::TooLow;
  double zenithDistance = 0.0;           // z, radians, 0 to pi
  double zenithCorrection = 0.0;         // delta z, radians
  double correctedZenithDistance = 0.0;  // z' = (z - delta z) in degrees
  sphere::Vector3 correctedDirection{};  // R'
};

// Given:
//   direction  R, the radiant as the catalogue gives it (unit vector)
//   zenith     Z, the zenith of the site at the time of the meteor (unit vector)
//   velocity   v, km/s (above 11.2)
// Returned:
//   the verdict and the quantities as far as the steps were taken: up to z for TooLow, up to z'
//   for Set, all for Attracted
AttractedRadiant attractRadiant(const sphere::Vector3& direction, const sphere::Vector3& zenith,
                                double velocity);

// Step (f): the distances of R' from a moving meteor's trail (trail length > 0), filled into
// `evaluation` (beginOffset, radiantDistance, pathDistance, directionAngle, footPoint); false,
// with nothing filled, when R' lies too far from the trail's great circle to be considered.
bool measureMovingMeteor(const TrailGeometry& trail, const sphere::Vector3& correctedDirection,
                         RadiantEvaluation& evaluation);

// Zenith correction delta z, radians, of a radiant at geometric zenith distance z (radians) for
// meteors of velocity v (km/s).
double zenithCorrection(double zenithDistance, double velocity);

// A radiant's zenith distance at a site, and the same corrected for the Earth's attraction.
struct ZenithAttraction {
  double zenithCosine = 0.0;          // cz = R . Z
  sphere::UnitNormal towardRadiant;   // (P, sz): the pole of the vertical circle of R, sin z
  double zenithDistance = 0.0;        // z, radians, 0 to pi
  double zenithCorrection = 0.0;      // delta z, radians (0 for a radiant in the zenith)
  double correctedZenithDistance = 0.0;  // z' = (z - delta z) in degrees
};

// The zenith distance of the radiant direction R at the zenith Z for meteors of velocity v
// (km/s), and its correction for the zenith attraction: the steps the association takes for
// every radiant, also used for the radiant elevation of a rate count.
ZenithAttraction zenithAttraction(const sphere::Vector3& radiant, const sphere::Vector3& zenith,
                                  double velocity);

// The acceptance rules for D, p and b (degrees) against the association radius r (degrees).
bool acceptsRadiant(double radiantDistance, double pathDistance, double beginOffset,
                    double radius);

// Tests one radiant of the night against the trail.  The quantities are filled as far as the
// steps were taken: up to the zenith distance for TooLow, up to z' for Set, up to R' for
// FarFromTrailCircle, all for Accepted and Rejected, none for NoRadius.
RadiantEvaluation evaluateRadiant(const TrailGeometry& trail, const NightRadiant& radiant);

}  // namespace showerid
