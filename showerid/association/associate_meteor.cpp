// The association of one observed meteor with the radiants of its night.

#include "showerid/association/associate_meteor.hpp"

#include <algorithm>

#include "showerid/association/expected_trail.hpp"
#include "showerid/association/radiant_evaluation.hpp"
#include "showerid/association/trail_geometry.hpp"

namespace showerid {

namespace {

// The speed as reported: a letter class (-1 to -5 for A to E) becomes the value of its class.
// A negative speed beyond the letters, which the report reader never passes on, stays as it is.
std::int32_t reportedSpeed(std::int32_t speed, const CorrectionTable& corrections) {
  if (speed >= 0 || speed < -speedClassCount) return speed;
  return corrections.speedClassValues[-speed];
}

ShowerResult showerResultOf(const NightRadiant& radiant, const TrailGeometry& trail,
                            const RadiantEvaluation& evaluation, double lengthFactor) {
  const ExpectedTrail expected =
      expectedTrail(radiant.velocity, trail.midpointZenithDistance,
                    evaluation.correctedZenithDistance, evaluation.radiantDistance);
  ShowerResult result;
  result.code = radiant.code;
  result.angularSpeed = nearestInteger(expected.angularSpeed);
  result.expectedLength = lengthFactor * expected.arcLength;
  result.pathDistance = evaluation.pathDistance;
  result.directionAngle = evaluation.directionAngle;
  result.beginOffset = evaluation.beginOffset;
  result.radiantDistance = evaluation.radiantDistance;
  return result;
}

}  // namespace

// Given:
//   observation  one checked meteor with the sidereal time and latitude of its site
//   night        the radiants of the meteor's night, in catalogue order
//   corrections  speed-class values and the length-factor curve
// Returned:
//   outcome      NoRadiants when the night has no radiant; BelowHorizon when a trail end is not
//                strictly above the horizon; otherwise Shower with every accepting radiant in
//                list order, or Sporadic when none accepts
void associateMeteor(const MeteorObservation& observation, const NightRadiantList& night,
                     const CorrectionTable& corrections, MeteorOutcome& outcome) {
  outcome.observation = observation;
  outcome.observation.speed = reportedSpeed(observation.speed, corrections);
  outcome.speedFromLetter = observation.speed < 0 && observation.speed >= -speedClassCount;
  outcome.trailLength = 0.0;
  outcome.acceptedCount = 0;
  const std::int32_t radiantCount = std::min(night.nightRadiantCount, maxNightRadiants);
  if (radiantCount <= 0) {
    outcome.verdict = MeteorVerdict::NoRadiants;
    return;
  }

  const MeteorDirections directions = meteorDirections(outcome.observation);
  if (!bothEndsAboveHorizon(directions)) {
    outcome.verdict = MeteorVerdict::BelowHorizon;
    return;
  }
  const TrailGeometry trail = trailGeometry(directions);
  outcome.trailLength = trail.trailLength;

  for (std::int32_t m = 1; m <= radiantCount; ++m) {
    const NightRadiant& radiant = night.radiants[m];
    const RadiantEvaluation evaluation = evaluateRadiant(trail, radiant);
    if (evaluation.verdict != RadiantVerdict::Accepted) continue;
    outcome.acceptedCount += 1;
    AcceptedRadiant& accepted = outcome.accepted[outcome.acceptedCount];
    accepted.radiant = m;
    accepted.result = showerResultOf(radiant, trail, evaluation,
                                     lengthFactorAt(corrections, observation.magnitude));
    accepted.correctedDirection = evaluation.correctedDirection;
    accepted.footPoint = evaluation.footPoint;
  }
  outcome.verdict = outcome.acceptedCount > 0 ? MeteorVerdict::Shower : MeteorVerdict::Sporadic;
}

}  // namespace showerid
