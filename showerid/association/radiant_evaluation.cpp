// One radiant of the night tested against one meteor trail.

#include "showerid/association/radiant_evaluation.hpp"

#include <cmath>

namespace showerid {

namespace {

constexpr double lowestZenithCosine = -0.5;      // radiant at most 30 degrees below the horizon
constexpr double escapeVelocity = 11.2;          // km/s
constexpr double escapeVelocitySquared = 125.44;  // 11.2^2
constexpr double setZenithDistance = 90.0;       // degrees
constexpr double lowestCircleSine = 0.1;         // |N x R'| still considered
constexpr double toleranceGrowth = 10.0;         // degrees, times sin D

bool hasRadius(std::int16_t radiusClass) {
  return radiusClass >= 0 && radiusClass < static_cast<std::int16_t>(associationRadius.size());
}

// R' = H sin z' + Z cos z', component by component: the radiant moved toward the zenith along
// its vertical circle.  A radiant exactly in the zenith has no vertical circle (P and H are zero
// vectors); it keeps its own direction.
sphere::Vector3 correctedDirectionOf(const sphere::Vector3& radiant, const sphere::Vector3& zenith,
                                     const sphere::UnitNormal& towardRadiant,
                                     double correctedZenithDistance) {
  if (towardRadiant.s == 0.0) return radiant;
  const sphere::Vector3 horizonPoint = sphere::unitNormal(towardRadiant.c, zenith).c;  // H
  const double angle = correctedZenithDistance * sphere::radiansPerDegree;
  const double sine = std::sin(angle);
  const double cosine = std::cos(angle);
  sphere::Vector3 corrected{};
  for (int i = 0; i < 3; ++i) corrected[i] = horizonPoint[i] * sine + zenith[i] * cosine;
  return corrected;
}

// A stationary meteor has no direction of motion: only its distance from R' counts.
void measureStationaryMeteor(const TrailGeometry& trail, RadiantEvaluation& evaluation) {
  evaluation.directionAngle = 0.0;
  evaluation.radiantDistance = sphere::angleBetween(evaluation.correctedDirection, trail.midpoint);
  evaluation.beginOffset = 0.0;
  evaluation.pathDistance = evaluation.radiantDistance;
  evaluation.footPoint = trail.midpoint;
}

}  // namespace

// Given:
//   zenithDistance  z, geometric zenith distance of the radiant, radians (0 to pi)
//   velocity        v, velocity of the shower's meteors, km/s (above 11.2)
// Returned:
//   delta z, radians, by which the Earth's attraction draws the apparent radiant toward the
//   zenith.  At z = 0 the formula reads 0/0; its limit there, 0, is returned.
double zenithCorrection(double zenithDistance, double velocity) {
  if (zenithDistance == 0.0) return 0.0;
  const double v = velocity;
  const double vg = std::sqrt(v * v - escapeVelocitySquared);
  const double t = std::sin(zenithDistance / 2.0) / std::cos(zenithDistance / 2.0);
  const double k = escapeVelocity * t / v;
  return 2.0 * std::atan(((std::sqrt(k * k + 1.0) - 1.0) * v) / ((v + vg) * t));
}

// Given:
//   radiant   R, unit vector of the radiant
//   zenith    Z, unit vector of the site's zenith
//   velocity  v, velocity of the shower's meteors, km/s (above 11.2)
// Returned:
//   cz = R . Z, (P, sz) = unitNormal(Z, R), z = atan2(sz, cz) in radians, delta z and
//   z' = (z - delta z) / radiansPerDegree in degrees.  A radiant exactly in the zenith (sz = 0)
//   has z = 0 and takes no correction: z' = z.
ZenithAttraction zenithAttraction(const sphere::Vector3& radiant, const sphere::Vector3& zenith,
                                  double velocity) {
  ZenithAttraction attraction;
  attraction.zenithCosine = sphere::dot(radiant, zenith);
  attraction.towardRadiant = sphere::unitNormal(zenith, radiant);  // P, sz
  attraction.zenithDistance = std::atan2(attraction.towardRadiant.s, attraction.zenithCosine);
  attraction.zenithCorrection = attraction.towardRadiant.s == 0.0
                                    ? 0.0
                                    : zenithCorrection(attraction.zenithDistance, velocity);
  attraction.correctedZenithDistance =
      (attraction.zenithDistance - attraction.zenithCorrection) / sphere::radiansPerDegree;
  return attraction;
}

// Given:
//   radiantDistance  D, degrees
//   pathDistance     p, degrees
//   beginOffset      b, degrees
//   radius           r, association radius, degrees
// Returned:
//   Beyond the radius the meteor must move away from the radiant (b > 0) and its great circle
//   pass within r + 10 sin D of it; within the radius it must not start past the foot point
//   (b >= 0), unless it lies within half the radius.
bool acceptsRadiant(double radiantDistance, double pathDistance, double beginOffset,
                    double radius) {
  const double d = radiantDistance;
  if (d > radius) {
    return beginOffset > 0.0 &&
           pathDistance <= radius + toleranceGrowth * std::sin(d * sphere::radiansPerDegree);
  }
  return beginOffset >= 0.0 || d <= radius / 2.0;
}

// Given:
//   direction  R, unit vector of the radiant
//   zenith     Z, unit vector of the zenith
//   velocity   v, km/s
// Returned:
//   TooLow when R.Z < -0.5; otherwise z = atan2(|Z x R|, R.Z), delta z and z'; Set when
//   z' >= 90 degrees, else R' moved toward the zenith along R's vertical circle.  A radiant
//   exactly in the zenith (|Z x R| = 0) has z = 0 and takes no correction: z' = z.
AttractedRadiant attractRadiant(const sphere::Vector3& direction, const sphere::Vector3& zenith,
                                double velocity) {
  AttractedRadiant attracted;
  if (sphere::dot(direction, zenith) < lowestZenithCosine) {
    attracted.verdict = AttractionVerdict::TooLow;
    return attracted;
  }
  const ZenithAttraction attraction = zenithAttraction(direction, zenith, velocity);
  attracted.zenithDistance = attraction.zenithDistance;
  attracted.zenithCorrection = attraction.zenithCorrection;
  attracted.correctedZenithDistance = attraction.correctedZenithDistance;
  if (attracted.correctedZenithDistance >= setZenithDistance) {
    attracted.verdict = AttractionVerdict::Set;
    return attracted;
  }
  attracted.verdict = AttractionVerdict::Attracted;
  attracted.correctedDirection = correctedDirectionOf(direction, zenith, attraction.towardRadiant,
                                                      attracted.correctedZenithDistance);
  return attracted;
}

// Given:
//   trail               the meteor's trail geometry, trail length > 0
//   correctedDirection  R', the radiant corrected for the zenith attraction
// Returned:
//   b, D, p, psi and F in `evaluation`; false when |N x R'| < 0.1 (R' about 84.3 degrees or
//   more from the trail's great circle), with nothing filled
bool measureMovingMeteor(const TrailGeometry& trail, const sphere::Vector3& correctedDirection,
                         RadiantEvaluation& evaluation) {
  const sphere::Vector3& radiant = correctedDirection;  // R'
  const sphere::Vector3& pole = trail.pole;              // N
  const sphere::Vector3& begin = trail.ends.begin;       // B
  const sphere::UnitNormal q = sphere::unitNormal(pole, radiant);
  if (q.s < lowestCircleSine) return false;
  // F, the point of the trail's circle nearest R'.
  const sphere::Vector3 foot = sphere::unitNormal(q.c, pole).c;
  evaluation.footPoint = foot;

  double beginOffset = sphere::angleBetween(begin, foot);
  const sphere::Vector3 g = sphere::unitNormal(foot, begin).c;
  if (sphere::dot(g, pole) < 0.0) beginOffset = -beginOffset;
  evaluation.beginOffset = beginOffset;
  evaluation.radiantDistance = sphere::angleBetween(trail.midpoint, radiant);
  evaluation.pathDistance = sphere::angleBetween(radiant, foot);
  const sphere::Vector3 g2 = sphere::unitNormal(radiant, trail.midpoint).c;
  evaluation.directionAngle = sphere::angleBetween(g2, pole);
  return true;
}

// Given:
//   trail    the meteor's trail geometry (both ends above the horizon)
//   radiant  one entry of the night's radiant list
// Returned:
//   the verdict and the quantities of the steps taken
//
// An entry whose radius class has no association radius (the loader admits only 0, 1 and 2)
// is rejected without being measured.
RadiantEvaluation evaluateRadiant(const TrailGeometry& trail, const NightRadiant& radiant) {
  RadiantEvaluation evaluation;
  if (!hasRadius(radiant.radiusClass)) {
    evaluation.verdict = RadiantVerdict::NoRadius;
    return evaluation;
  }
  const double radius = associationRadius[static_cast<std::size_t>(radiant.radiusClass)];
  const AttractedRadiant attracted =
      attractRadiant(radiant.direction, trail.ends.zenith, radiant.velocity);
  evaluation.zenithDistance = attracted.zenithDistance;
  evaluation.zenithCorrection = attracted.zenithCorrection;
  evaluation.correctedZenithDistance = attracted.correctedZenithDistance;
  if (attracted.verdict == AttractionVerdict::TooLow) {
    evaluation.verdict = RadiantVerdict::TooLow;
    return evaluation;
  }
  if (attracted.verdict == AttractionVerdict::Set) {
    evaluation.verdict = RadiantVerdict::Set;
    return evaluation;
  }
  evaluation.correctedDirection = attracted.correctedDirection;

  if (trail.trailLength > 0.0) {
    if (!measureMovingMeteor(trail, evaluation.correctedDirection, evaluation)) {
      evaluation.verdict = RadiantVerdict::FarFromTrailCircle;
      return evaluation;
    }
  } else {
    measureStationaryMeteor(trail, evaluation);
  }
  evaluation.verdict = acceptsRadiant(evaluation.radiantDistance, evaluation.pathDistance,
                                      evaluation.beginOffset, radius)
                           ? RadiantVerdict::Accepted
                           : RadiantVerdict::Rejected;
  return evaluation;
}

}  // namespace showerid
