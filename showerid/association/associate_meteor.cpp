// The association of one observed meteor with the radiants of its night.

#include "showerid/association/associate_meteor.hpp"

#include <algorithm>

#include "showerid/association/expected_trail.hpp"
#include "showerid/association/radiant_evaluation.hpp"
#include "showerid/association/result_records.hpp"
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
//
// Writes nothing when the night has no radiant; a below-horizon record when a trail end is not
// strictly above the horizon; otherwise one shower record per accepting radiant, in list
// order (the first with the meteor's own fields), or a sporadic record when none accepts.
void associateMeteor(MeteorObservation observation, const NightRadiantList& night,
                     const CorrectionTable& corrections) {
  const std::int32_t radiantCount = std::min(night.nightRadiantCount, maxNightRadiants);
  if (radiantCount <= 0) return;

  observation.speed = reportedSpeed(observation.speed, corrections);
  const MeteorDirections directions = meteorDirections(observation);
  if (!bothEndsAboveHorizon(directions)) {
    writeBelowHorizonRecord(observation);
    return;
  }
  const TrailGeometry trail = trailGeometry(directions);

  bool written = false;
  for (std::int32_t m = 1; m <= radiantCount; ++m) {
    const NightRadiant& radiant = night.radiants[m];
    const RadiantEvaluation evaluation = evaluateRadiant(trail, radiant);
    if (evaluation.verdict != RadiantVerdict::Accepted) continue;
    const ShowerResult result = showerResultOf(
        radiant, trail, evaluation, lengthFactorAt(corrections, observation.magnitude));
    if (written) {
      writeNextShowerRecord(result);
      continue;
    }
    writeFirstShowerRecord(observation, trail.trailLength, result);
    written = true;
  }
  if (!written) writeSporadicRecord(observation, trail.trailLength);
}

}  // namespace showerid
